// The page around a toy's form (form/web/page_extras.h): the address's query, the picture as
// a download, full screen, the tab's icon, and the bar of controls that toy.html holds (the
// index, Save, Full screen). Linked with --js-library.
mergeInto(LibraryManager.library, {
  web_url_query: function() {
    var q = window.location.search;
    var n = lengthBytesUTF8(q) + 1;
    var p = Module['_malloc'](n);
    stringToUTF8(q, p, n);
    return p;
  },

  web_replace_query: function(query) {
    var q = UTF8ToString(query);
    var url = window.location.pathname + (q ? '?' + q : '') + window.location.hash;
    window.history.replaceState(window.history.state, '', url);
  },

  // The pixels go onto a canvas of their own, exactly (opaque, no colour management on a
  // 2-D canvas's putImageData), and from there into a PNG.
  web_download_picture: function(pixels, width, height, name) {
    var file = UTF8ToString(name);
    var src = new Uint32Array(HEAPU8.buffer, pixels, width * height);
    var image = new ImageData(width, height);
    var d = image.data;
    for (var i = 0; i < src.length; ++i) {
      var v = src[i];
      d[4 * i] = (v >> 16) & 255;
      d[4 * i + 1] = (v >> 8) & 255;
      d[4 * i + 2] = v & 255;
      d[4 * i + 3] = 255;
    }
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.getContext('2d').putImageData(image, 0, 0);
    canvas.toBlob(function(blob) {
      if (!blob) return;
      var a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = file;
      document.body.appendChild(a);
      a.click();
      document.body.removeChild(a);
      setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
    }, 'image/png');
  },

  // The whole page goes full screen, so that boxes opened over the form stay in view; the
  // form follows the page's new size as it follows the browser window's. A refusal (no user
  // gesture, a browser that does not allow it) takes the form back out.
  web_full_screen: function(on) {
    var left = function() { Module['_form_web_page_action'](3); };
    if (on && !document.fullscreenElement) {
      var root = document.documentElement;
      if (!root.requestFullscreen) return left();
      root.requestFullscreen({navigationUI: 'hide'}).catch(left);
    } else if (!on && document.fullscreenElement) {
      document.exitFullscreen().catch(function() {});
    }
  },

  web_set_icon: function(pixels, size) {
    var src = new Uint32Array(HEAPU8.buffer, pixels, size * size);
    var image = new ImageData(size, size);
    var d = image.data;
    for (var i = 0; i < src.length; ++i) {
      var v = src[i];  // 0x00BBGGRR
      d[4 * i] = v & 255;
      d[4 * i + 1] = (v >> 8) & 255;
      d[4 * i + 2] = (v >> 16) & 255;
      d[4 * i + 3] = 255;
    }
    var canvas = document.createElement('canvas');
    canvas.width = canvas.height = size;
    canvas.getContext('2d').putImageData(image, 0, 0);
    var link = document.querySelector('link[rel="icon"]');
    if (!link) {
      link = document.createElement('link');
      link.rel = 'icon';
      document.head.appendChild(link);
    }
    link.type = 'image/png';
    link.href = canvas.toDataURL('image/png');
  },

  // Ctrl+S saves the picture wherever the focus is, instead of the browser's "Save page";
  // the bar's buttons do what Ctrl+S and F11 do; leaving full screen by the browser's own
  // means (Escape) takes the form out of it too.
  web_listen_page_actions: function() {
    var act = function(n) { Module['_form_web_page_action'](n); };
    window.addEventListener('keydown', function(e) {
      if ((e.ctrlKey || e.metaKey) && !e.altKey && (e.key == 's' || e.key == 'S')) {
        e.preventDefault();
        e.stopPropagation();
        act(1);
      }
    }, true);
    var buttons = {'save': 1, 'full-screen': 2};
    Object.keys(buttons).forEach(function(name) {
      var b = document.querySelector('.page-bar [data-action="' + name + '"]');
      if (b) b.addEventListener('click', function() { act(buttons[name]); });
    });
    document.addEventListener('fullscreenchange', function() {
      var full = document.fullscreenElement !== null;
      var b = document.querySelector('.page-bar [data-action="full-screen"]');
      if (b) b.textContent = full ? 'Leave full screen' : 'Full screen';
      if (!full) act(3);
    });
  },
});
