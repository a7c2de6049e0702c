// The browser side of the web backend of form/: one HTML element per control, placed in its
// parent's element; user actions come back to C++ through form_web_event and form_web_text.
// Linked with --js-library; the C++ side is form/web/dom.h.
mergeInto(LibraryManager.library, {
  $FW: {
    // Element kinds and event types, numbered and named as in dom.h.
    kPanel: 0, kLabel: 1, kButton: 2, kToggle: 3, kTrackBar: 4, kCheckBox: 5, kEdit: 6,
    kPaintBox: 7, kRichText: 8, kBevel: 9, kPixelArea: 10,
    kClick: 1, kInput: 2, kToggled: 3, kKeyPress: 5, kMouseDown: 6, kMouseMove: 7, kMouseUp: 8,
    kViewport: 9, kPageKey: 10, kSliderKey: 11, kMouseCancel: 12, kChannel: 13,
    els: {},
    // Calls the C++ side; a handler that throws is shown on the console, the page goes on.
    send: function(id, type, a, b, c) {
      return Module['_form_web_event'](id, type, a | 0, b | 0, c | 0);
    },
    sendText: function(id, text) {
      var n = lengthBytesUTF8(text) + 1;
      var p = Module['_malloc'](n);
      stringToUTF8(text, p, n);
      Module['_form_web_text'](id, p);
      Module['_free'](p);
    },
    css: function(color) {
      var r = color & 255, g = (color >> 8) & 255, b = (color >> 16) & 255;
      return 'rgb(' + r + ',' + g + ',' + b + ')';
    },
    // Client coordinates of a pointer event within the form element `el`, in the form's own
    // pixels (the page shows them zoomed: web_set_zoom).
    at: function(el, e) {
      var r = el.getBoundingClientRect();
      var z = el.fwZoom || 1;
      return [Math.floor((e.clientX - r.left) / z), Math.floor((e.clientY - r.top) / z)];
    },
    // How long a still finger waits before it is the right button, and how far it may stray.
    longPressMs: 500,
    longPressSlop: 10,
    // A line on the page saying what went wrong, for a person to read (the console is not
    // looked at): under the form, closed by its button.
    problem: function(text) {
      var box = document.getElementById('problems');
      if (!box) {
        box = document.createElement('div');
        box.id = 'problems';
        box.setAttribute('role', 'alert');
        document.body.appendChild(box);
      }
      var line = document.createElement('div');
      line.className = 'problem';
      var words = document.createElement('span');
      words.textContent = text;
      var close = document.createElement('button');
      close.textContent = '\u00d7';
      close.title = 'Close';
      close.addEventListener('click', function() { box.removeChild(line); });
      line.appendChild(words);
      line.appendChild(close);
      box.appendChild(line);
    },
    leftOpen: [],  // boxes left open by their program, the last on top
    dismiss: function(host) {
      FW.leftOpen = FW.leftOpen.filter(function(h) { return h !== host; });
      if (host.parentNode) host.parentNode.removeChild(host);
    },
    // A caption wider than its button is drawn smaller, down to two thirds of its size.
    fitCaption: function(el) {
      el.style.fontSize = '';
      if (!el.isConnected || el.scrollWidth <= el.clientWidth) return;
      var full = parseFloat(getComputedStyle(el).fontSize), size = full;
      while (el.scrollWidth > el.clientWidth && size > full * 2 / 3) {
        size -= 0.5;
        el.style.fontSize = size + 'px';
      }
    },
    buttonOf: function(e) {
      return e.button == 2 ? 1 : e.button == 1 ? 2 : 0;  // form::MouseButton's order
    },
    // What shows a canvas's pixels through WebGL2 (web_put_pixels), or null without WebGL2.
    // The drawing buffer is kept so that the picture can be read back (toDataURL) after its
    // frame and so that changes can be drawn on the last one; no alpha, no antialiasing: the
    // pixels as they are.
    glPresenter: function(canvas) {
      var gl = canvas.getContext('webgl2', {alpha: false, antialias: false, depth: false,
                                             stencil: false, preserveDrawingBuffer: true});
      if (!gl) return null;
      canvas.addEventListener('webglcontextlost', function(e) { e.preventDefault(); });
      var p = {gl: gl, lost: false};
      FW.glSetUp(p);
      return p;
    },
    // The form's pixels are the device's (its controls scaled by devicePixelRatio as on a
    // desktop of many dots per inch); a form wider than the page is shown smaller as a whole,
    // to the page's width.
    fit: function(el) {
      var w = parseFloat(el.style.width) || 0;
      var z = 1 / (window.devicePixelRatio || 1);
      if (w * z > window.innerWidth && w > 0) z = window.innerWidth / w;
      el.fwZoom = z;
      el.fwWindow.style.zoom = z;
      var t = el.fwTitle.style, s = window.devicePixelRatio || 1;
      t.fontSize = 11 * s + 'px';
      t.padding = 3 * s + 'px ' + 4 * s + 'px';
    },
    // Wrapped text that the page's font makes longer than its box is set closer, then
    // smaller, until it fits, as the desktop's text fits its box. Only shown text has a size.
    fitTexts: function(root) {
      root.querySelectorAll('.label.wrap, .richtext').forEach(function(el) {
        var s = el.style;
        if (el.fwFontSize === undefined) el.fwFontSize = parseFloat(s.fontSize) || 11;
        s.lineHeight = '';
        s.fontSize = el.fwFontSize + 'px';
        var over = function() { return el.scrollHeight > el.clientHeight + 1; };
        if (!el.clientHeight || !over()) return;
        s.lineHeight = '1.1';
        for (var size = el.fwFontSize; over() && size > el.fwFontSize * 0.7; size *= 0.96)
          s.fontSize = size + 'px';
      });
    },
    // A fresh start on a new or restored context.
    glSetUp: function(p) {
      var gl = p.gl;
      p.picture = p.points = p.bound = null;
      p.width = p.height = p.textureWidth = p.textureHeight = p.capacity = 0;
      p.shown = false;
      gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);
      gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    },
    // A program from its two shaders, with the vertex array it draws with. Nothing is asked
    // of it afterwards (no uniform is looked up), so the browser never waits for its link
    // until it is first used.
    glProgram: function(gl, vertex, fragment) {
      var make = function(type, text) {
        var s = gl.createShader(type);
        gl.shaderSource(s, '#version 300 es\nprecision highp float;\nprecision highp int;\n' +
                               'uniform highp sampler2D pixels;\n' + text);
        gl.compileShader(s);
        return s;
      };
      var prog = gl.createProgram();
      gl.attachShader(prog, make(gl.VERTEX_SHADER, vertex));
      gl.attachShader(prog, make(gl.FRAGMENT_SHADER, fragment));
      gl.linkProgram(prog);
      return {program: prog, array: gl.createVertexArray()};
    },
    // One triangle over the whole canvas, each pixel fetching its texel, red and blue swapped.
    glPicture: function(p) {
      if (!p.picture)
        p.picture = FW.glProgram(p.gl,
            'void main() {\n' +
            '  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n' +
            '  gl_Position = vec4(p, 0.0, 1.0);\n' +
            '}\n',
            'out vec4 color;\n' +
            'void main() {\n' +
            '  ivec2 size = textureSize(pixels, 0);\n' +
            '  ivec2 at = ivec2(gl_FragCoord.x, float(size.y) - gl_FragCoord.y);\n' +
            '  color = vec4(texelFetch(pixels, at, 0).bgr, 1.0);\n' +
            '}\n');
      FW.glBind(p, p.picture);
    },
    // Points one pixel wide, each pair of index and pixel at its place, red and blue swapped.
    // The picture's texture, as large as the canvas, gives the size. Made after the first
    // picture, while the browser has time to build it before the next frame uses it.
    glMakePoints: function(p) {
      var gl = p.gl;
      p.points = FW.glProgram(gl,
          'layout(location = 0) in uint at;\n' +
          'layout(location = 1) in vec4 pixel;\n' +
          'flat out vec4 shade;\n' +
          'void main() {\n' +
          '  ivec2 size = textureSize(pixels, 0);\n' +
          '  int i = int(at);\n' +
          '  vec2 xy = vec2(float(i % size.x), float(i / size.x)) + 0.5;\n' +
          '  gl_Position = vec4(xy / vec2(size) * vec2(2.0, -2.0) + vec2(-1.0, 1.0), 0.0, 1.0);\n' +
          '  gl_PointSize = 1.0;\n' +
          '  shade = vec4(pixel.bgr, 1.0);\n' +
          '}\n',
          'flat in vec4 shade;\n' +
          'out vec4 color;\n' +
          'void main() { color = shade; }\n');
      gl.bindVertexArray(p.points.array);
      gl.enableVertexAttribArray(0);
      gl.vertexAttribIPointer(0, 1, gl.UNSIGNED_INT, 8, 0);
      gl.enableVertexAttribArray(1);
      gl.vertexAttribPointer(1, 4, gl.UNSIGNED_BYTE, true, 8, 4);
      p.bound = null;
    },
    glBind: function(p, which) {
      if (p.bound === which) return;
      p.gl.useProgram(which.program);
      p.gl.bindVertexArray(which.array);
      p.bound = which;
    },
  },

  // A top-level form: a box on the page with its own canvas under the controls, inside a
  // host element that hides it, shows it, or shows it over a backdrop that takes the clicks
  // meant for the forms beneath (a modal dialog).
  web_form_create__deps: ['$FW'],
  web_form_create: function(id) {
    var host = document.createElement('div');
    host.className = 'host';
    var el = document.createElement('div');
    el.className = 'form';
    var canvas = document.createElement('canvas');
    canvas.className = 'picture';
    canvas.width = 0;
    canvas.height = 0;
    el.appendChild(canvas);
    el.fwCanvas = canvas;
    el.fwBackdrop = host;
    // The window: the form under its title bar (shown for a modal box), zoomed as a whole.
    var win = document.createElement('div');
    win.className = 'window';
    var title = document.createElement('div');
    title.className = 'title';
    win.appendChild(title);
    win.appendChild(el);
    el.fwWindow = win;
    el.fwTitle = title;
    host.appendChild(win);
    FW.els[id] = el;
    document.body.appendChild(host);
    var pressed = false;
    var onClient = function(e) { return e.target === el || e.target === canvas; };
    // A finger is the mouse with its left button held; held still for a while it is the right
    // button instead (its left press taken back, not clicked); a pointer the browser cancels
    // lets go of the button without a click.
    var touch = null;  // {pointerId, cx, cy, start, timer, still, long}
    var endTouch = function() {
      if (touch) clearTimeout(touch.timer);
      touch = null;
    };
    var longPress = function(t) {
      if (touch !== t || !pressed || !t.still || t.long) return;
      t.long = true;
      var at = FW.at(el, {clientX: t.cx, clientY: t.cy});
      pressed = false;
      FW.send(id, FW.kMouseCancel, 0, at[0], at[1]);
      FW.lastPress = {id: id, button: 1, x: at[0], y: at[1], cx: t.cx, cy: t.cy};
      FW.send(id, FW.kMouseDown, 1, at[0], at[1]);
      FW.send(id, FW.kMouseUp, 1, at[0], at[1]);
    };
    el.addEventListener('pointerdown', function(e) {
      if (!onClient(e)) return;
      var p = FW.at(el, e);
      FW.lastPress = {id: id, button: FW.buttonOf(e), x: p[0], y: p[1], cx: e.clientX,
                      cy: e.clientY};
      if (FW.buttonOf(e) == 0) {
        pressed = true;
        el.setPointerCapture(e.pointerId);
      }
      if (e.pointerType != 'mouse' && FW.buttonOf(e) == 0 && !touch) {
        var t = touch = {pointerId: e.pointerId, cx: e.clientX, cy: e.clientY,
                         start: e.timeStamp, still: true, long: false};
        t.timer = setTimeout(function() { longPress(t); }, FW.longPressMs);
      }
      FW.send(id, FW.kMouseDown, FW.buttonOf(e), p[0], p[1]);
      e.preventDefault();
    });
    el.addEventListener('pointermove', function(e) {
      if (touch && touch.pointerId == e.pointerId) {
        if (touch.long) return;
        if (Math.abs(e.clientX - touch.cx) > FW.longPressSlop ||
            Math.abs(e.clientY - touch.cy) > FW.longPressSlop)
          touch.still = false;
      }
      if (!pressed && !onClient(e)) return;
      var p = FW.at(el, e);
      FW.send(id, FW.kMouseMove, 0, p[0], p[1]);
    });
    el.addEventListener('pointerup', function(e) {
      if (touch && touch.pointerId == e.pointerId) {
        // A busy page may see the lift before its timer: the time held decides.
        if (e.timeStamp - touch.start >= FW.longPressMs) longPress(touch);
        var wasLong = touch.long;
        endTouch();
        if (wasLong) return;
      }
      if (!pressed && !onClient(e)) return;
      if (FW.buttonOf(e) == 0) pressed = false;
      var p = FW.at(el, e);
      FW.send(id, FW.kMouseUp, FW.buttonOf(e), p[0], p[1]);
    });
    el.addEventListener('pointercancel', function(e) {
      if (touch && touch.pointerId == e.pointerId) endTouch();
      if (!pressed) return;
      pressed = false;
      var p = FW.at(el, e);
      FW.send(id, FW.kMouseCancel, 0, p[0], p[1]);
    });
    el.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  },

  // mode: 0 hidden, 1 shown, 2 shown modally over a backdrop.
  web_form_show__deps: ['$FW'],
  web_form_show: function(id, mode) {
    FW.els[id].fwBackdrop.className = ['host', 'host shown', 'host modal'][mode];
    if (mode) FW.fitTexts(FW.els[id]);
  },

  web_set_title: function(text) { document.title = UTF8ToString(text); },

  // The caption in a form's title bar, which a modal box shows.
  web_set_form_title__deps: ['$FW'],
  web_set_form_title: function(id, text) { FW.els[id].fwTitle.textContent = UTF8ToString(text); },

  // A problem said on the page, in a line a person reads.
  web_page_problem__deps: ['$FW'],
  web_page_problem: function(text) { FW.problem(UTF8ToString(text)); },

  // The program ended: the page says so over what it left and offers to start it again.
  web_page_ended: function(text) {
    var box = document.createElement('div');
    box.id = 'ended';
    var words = document.createElement('p');
    words.textContent = UTF8ToString(text);
    var again = document.createElement('button');
    again.textContent = 'Start again';
    again.addEventListener('click', function() { window.location.reload(); });
    box.appendChild(words);
    box.appendChild(again);
    document.body.appendChild(box);
    again.focus();
  },

  web_device_pixel_ratio: function() { return window.devicePixelRatio || 1; },

  // The id an element is found by from outside (the drawing canvas: "drawing").
  web_set_dom_id__deps: ['$FW'],
  web_set_dom_id: function(id, name) {
    var el = FW.els[id];
    (el.fwCanvas || el).id = UTF8ToString(name);
  },

  web_set_attribute__deps: ['$FW'],
  web_set_attribute: function(id, name, value) {
    var el = FW.els[id];
    (el.fwCanvas || el).setAttribute(UTF8ToString(name), UTF8ToString(value));
  },

  // kind: one of FW's kinds, as dom.h's Kind.
  web_control_create__deps: ['$FW'],
  web_control_create: function(id, parent, kind) {
    var el;
    switch (kind) {
      case FW.kButton:
      case FW.kToggle:
        el = document.createElement('button');
        el.addEventListener('click', function() { FW.send(id, FW.kClick); });
        break;
      case FW.kTrackBar:
        el = document.createElement('input');
        el.type = 'range';
        el.step = 1;
        el.addEventListener('input', function() { FW.send(id, FW.kInput, el.valueAsNumber); });
        // A press in the channel, off the thumb, pages towards the pointer (the program's
        // rule) rather than jumping there; the thumb itself drags as the browser has it.
        el.addEventListener('mousedown', function(e) {
          if (e.button != 0) return;
          var r = el.getBoundingClientRect();
          var thumb = Math.min(16, r.height);  // the browser's own thumb
          var min = +el.min, max = +el.max, track = Math.max(r.width - thumb, 1);
          var left = r.left + (max > min ? (el.valueAsNumber - min) / (max - min) : 0.5) * track;
          if (e.clientX >= left && e.clientX < left + thumb) return;
          var at = function(ev) {
            var f = Math.min(Math.max((ev.clientX - r.left - thumb / 2) / track, 0), 1);
            return Math.round(min + f * (max - min));
          };
          e.preventDefault();
          el.focus();
          FW.send(id, FW.kChannel, at(e), 1);
          var move = function(ev) { FW.send(id, FW.kChannel, at(ev), 2); };
          var up = function() {
            window.removeEventListener('mousemove', move, true);
            window.removeEventListener('mouseup', up, true);
            FW.send(id, FW.kChannel, 0, 0);
          };
          window.addEventListener('mousemove', move, true);
          window.addEventListener('mouseup', up, true);
        });
        el.addEventListener('keydown', function(e) {
          var k = {ArrowLeft: 1, ArrowDown: 2, ArrowRight: 2, ArrowUp: 1, PageUp: 3,
                   PageDown: 4, Home: 5, End: 6}[e.key];
          if (k) {
            e.preventDefault();
            FW.send(id, FW.kSliderKey, k);
          }
        });
        break;
      case FW.kCheckBox:
        el = document.createElement('input');
        el.type = 'checkbox';
        el.addEventListener('change', function() {
          FW.send(id, FW.kToggled, el.checked ? 1 : 0);
        });
        break;
      case FW.kEdit:
        el = document.createElement('input');
        el.type = 'text';
        el.spellcheck = false;
        el.autocomplete = 'off';
        // Each typed character is offered to the program first; it may swallow it.
        el.addEventListener('keydown', function(e) {
          if (e.ctrlKey || e.altKey || e.metaKey) return;
          var c = e.key == 'Enter' ? 13 : e.key.length == 1 ? e.key.charCodeAt(0) : 0;
          if (c && c < 256 && FW.send(id, FW.kKeyPress, c)) e.preventDefault();
        });
        el.addEventListener('input', function() { FW.sendText(id, el.value); });
        break;
      case FW.kPaintBox:
      case FW.kPixelArea:
        el = document.createElement('canvas');
        el.fwCanvas = el;
        break;
      default:
        el = document.createElement('div');
    }
    el.classList.add(['panel', 'label', 'button', 'toggle', 'trackbar', 'checkbox', 'edit',
                      'paintbox', 'richtext', 'bevel', 'pixelarea'][kind]);
    el.setAttribute('data-fw', id);  // found so by emscripten's WebGL and event calls
    FW.els[id] = el;
    var p = FW.els[parent];
    p.appendChild(el);
  },

  web_control_destroy__deps: ['$FW'],
  // A modal box taken apart while it is still open (a local box whose ShowModal could not
  // wait for it) stays on the page as it was, inert, until a button of it, Enter or Escape
  // dismisses it; the frames go on behind it meanwhile.
  web_control_destroy: function(id) {
    var el = FW.els[id];
    if (!el) return;
    delete FW.els[id];
    var top = el.fwBackdrop || el;
    var open = top.closest('.host.modal');
    if (open) {
      if (!open.fwLeftOpen) {
        open.fwLeftOpen = true;
        FW.leftOpen.push(open);
        open.addEventListener('click', function(e) {
          if (e.target.closest('button')) FW.dismiss(open);
        }, true);
      }
      return;
    }
    if (top.parentNode) top.parentNode.removeChild(top);
  },

  // Moves an element to place `index` among its parent's controls: the browser's Tab order.
  web_move_child__deps: ['$FW'],
  web_move_child: function(id, index) {
    var el = FW.els[id];
    var p = el.parentNode;
    var kids = Array.prototype.filter.call(p.children, function(k) {
      return !k.classList.contains('picture');
    });
    p.insertBefore(el, kids[index] || null);
  },

  web_set_bounds__deps: ['$FW'],
  web_set_bounds: function(id, left, top, width, height) {
    var el = FW.els[id];
    var s = el.style;
    s.left = left + 'px';
    s.top = top + 'px';
    s.width = width + 'px';
    s.height = height + 'px';
    if (el.fwWindow) FW.fit(el);
  },

  web_set_visible__deps: ['$FW'],
  web_set_visible: function(id, v) { FW.els[id].style.visibility = v ? '' : 'hidden'; },

  web_set_enabled__deps: ['$FW'],
  web_set_enabled: function(id, v) { FW.els[id].disabled = !v; },

  web_set_hint__deps: ['$FW'],
  web_set_hint: function(id, text) { FW.els[id].title = UTF8ToString(text); },

  // The text a control shows: a caption, or an edit's value.
  web_set_text__deps: ['$FW'],
  web_set_text: function(id, text) {
    var el = FW.els[id];
    var t = UTF8ToString(text);
    if (el.tagName == 'INPUT') {
      el.value = t;
      el.scrollLeft = 0;
    } else {
      el.textContent = t;
      if (el.tagName == 'BUTTON') FW.fitCaption(el);
    }
  },

  web_set_class__deps: ['$FW'],
  web_set_class: function(id, name, on) {
    FW.els[id].classList.toggle(UTF8ToString(name), !!on);
  },

  web_set_font__deps: ['$FW'],
  web_set_font: function(id, face, height, bold, italic, color) {
    var s = FW.els[id].style;
    s.fontFamily = UTF8ToString(face);
    s.fontSize = height + 'px';
    s.fontWeight = bold ? 'bold' : 'normal';
    s.fontStyle = italic ? 'italic' : 'normal';
    s.color = FW.css(color);
    FW.els[id].fwFontSize = height;
  },

  web_set_color__deps: ['$FW'],
  web_set_color: function(id, color) { FW.els[id].style.backgroundColor = FW.css(color); },

  web_set_checked__deps: ['$FW'],
  web_set_checked: function(id, v) {
    var el = FW.els[id];
    if (el.type == 'checkbox')
      el.checked = !!v;
    else
      el.classList.toggle('down', !!v);
  },

  web_set_range__deps: ['$FW'],
  web_set_range: function(id, min, max, position) {
    var el = FW.els[id];
    el.min = min;
    el.max = max;
    el.value = position;
  },

  web_focus__deps: ['$FW'],
  web_focus: function(id) { FW.els[id].focus(); },

  web_focused_id__deps: ['$FW'],
  web_focused_id: function() {
    var a = document.activeElement;
    for (var id in FW.els)
      if (FW.els[id] === a) return id | 0;
    return 0;
  },

  // Puts `width` x `height` RGBA pixels from the heap on the element's canvas.
  web_put_rgba__deps: ['$FW'],
  web_put_rgba: function(id, rgba, width, height) {
    var canvas = FW.els[id].fwCanvas;
    if (canvas.width != width) canvas.width = width;
    if (canvas.height != height) canvas.height = height;
    if (width == 0 || height == 0) return;
    if (!canvas.fwContext) canvas.fwContext = canvas.getContext('2d');
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    canvas.fwContext.putImageData(new ImageData(bytes, width, height), 0, 0);
  },

  // Puts `width` x `height` pixels of the heap, each four bytes blue, green, red and one
  // unused, on the element's canvas through WebGL2. The whole picture goes to a texture as it
  // is and one triangle shows it, the shader swapping red and blue, so the page copies the
  // bytes once and converts nothing. When `count` is not negative, `changes` holds that many
  // pairs of pixel index and pixel, all that changed since the last call, and only those are
  // drawn, as points on the last frame, which the canvas keeps (after a new size or a lost
  // context the whole picture goes up instead). Returns 0, having done nothing, when the
  // canvas has no WebGL2 (the caller then puts RGBA pixels). While the context is lost
  // nothing shows.
  web_put_pixels__deps: ['$FW'],
  web_put_pixels: function(id, pixels, width, height, changes, count) {
    var canvas = FW.els[id].fwCanvas;
    var p = canvas.fwGL;
    if (p === undefined) p = canvas.fwGL = FW.glPresenter(canvas);
    if (!p) return 0;
    var gl = p.gl;
    if (gl.isContextLost()) {
      p.lost = true;
      return 1;
    }
    if (p.lost) {
      p.lost = false;
      FW.glSetUp(p);
    }
    if (canvas.width != width) canvas.width = width;
    if (canvas.height != height) canvas.height = height;
    if (width == 0 || height == 0) return 1;
    if (p.width != width || p.height != height) {
      // A new size has cleared the drawing buffer.
      p.width = width;
      p.height = height;
      gl.viewport(0, 0, width, height);
      p.shown = false;
    }
    if (count >= 0 && p.shown) {
      if (count == 0) return 1;
      if (!p.points) FW.glMakePoints(p);
      FW.glBind(p, p.points);
      if (p.capacity < count * 8) {
        p.capacity = Math.max(count * 8, p.capacity * 2);
        gl.bufferData(gl.ARRAY_BUFFER, p.capacity, gl.STREAM_DRAW);
      }
      gl.bufferSubData(gl.ARRAY_BUFFER, 0, HEAPU8, changes, count * 8);
      gl.drawArrays(gl.POINTS, 0, count);
      return 1;
    }
    FW.glPicture(p);
    if (p.textureWidth != width || p.textureHeight != height) {
      p.textureWidth = width;
      p.textureHeight = height;
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE,
                    HEAPU8, pixels);
    } else {
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, HEAPU8,
                       pixels);
    }
    gl.drawArrays(gl.TRIANGLES, 0, 3);
    p.shown = true;
    if (!p.points) FW.glMakePoints(p);
    return 1;
  },

  // The size of the element's drawing buffer; its box on the page stays as placed.
  web_set_canvas_size__deps: ['$FW'],
  web_set_canvas_size: function(id, width, height) {
    var canvas = FW.els[id].fwCanvas;
    if (canvas.width != width) canvas.width = width;
    if (canvas.height != height) canvas.height = height;
  },

  // A context menu at the last mouse press: `items` one a line. A choice tells the C++ side and
  // replays that press, which asks for the menu again and this time gets the choice.
  web_popup_menu__deps: ['$FW'],
  web_popup_menu: function(items) {
    var press = FW.lastPress;
    if (!press) return;
    var menu = document.createElement('div');
    menu.className = 'menu';
    menu.style.left = press.cx + 'px';
    menu.style.top = press.cy + 'px';
    var close = function() {
      if (menu.parentNode) menu.parentNode.removeChild(menu);
      window.removeEventListener('pointerdown', away, true);
    };
    var away = function(e) {
      if (!menu.contains(e.target)) close();
    };
    UTF8ToString(items).split('\n').slice(0, -1).forEach(function(text, i) {
      var item = document.createElement('div');
      item.className = 'item';
      item.textContent = text;
      item.addEventListener('click', function() {
        close();
        Module['_form_web_menu_choice'](i);
        FW.send(press.id, FW.kMouseDown, press.button, press.x, press.y);
        Module['_form_web_menu_choice'](-1);
      });
      menu.appendChild(item);
    });
    menu.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    document.body.appendChild(menu);
    window.addEventListener('pointerdown', away, true);
  },

  // The page's viewport, for forms that follow the browser window.
  web_viewport_width: function() { return window.innerWidth; },
  web_viewport_height: function() { return window.innerHeight; },

  // Keys and size changes of the page go to the C++ side as events of form `id`.
  web_listen_page__deps: ['$FW'],
  web_listen_page: function(id) {
    window.addEventListener('resize', function() {
      for (var k in FW.els)
        if (FW.els[k].fwWindow) FW.fit(FW.els[k]);
      FW.send(id, FW.kViewport, window.innerWidth, window.innerHeight);
    });
    window.addEventListener('keydown', function(e) {
      // Tab goes round the controls of the form on top (a modal box keeps the focus); in a
      // box left open, round its buttons.
      if (e.key == 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey) {
        e.preventDefault();
        if (!FW.leftOpen.length) {
          FW.send(id, FW.kPageKey, 9, e.shiftKey ? 1 : 0);
          return;
        }
        var ring = Array.prototype.slice.call(
            FW.leftOpen[FW.leftOpen.length - 1].querySelectorAll('button:not([disabled])'));
        if (!ring.length) return;
        var i = ring.indexOf(document.activeElement);
        var n = i < 0 ? 0 : (i + (e.shiftKey ? ring.length - 1 : 1)) % ring.length;
        ring[n].focus();
        return;
      }
      var f = /^F([1-9]|1[0-2])$/.exec(e.key);
      var code = e.key == 'Enter' ? 13 : e.key == 'Escape' ? 27 : f ? 0x6f + (f[1] | 0) : 0;
      if (FW.leftOpen.length) {
        // The box on top takes the keys, as a modal box does; Enter and Escape close it.
        if (code == 13 || code == 27) FW.dismiss(FW.leftOpen[FW.leftOpen.length - 1]);
        if (code) e.preventDefault();
        return;
      }
      if (code && FW.send(id, FW.kPageKey, code)) e.preventDefault();
    });
  },

  // A query option of the page's address, or null when absent.
  web_url_option: function(name) {
    var v = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1;
    var p = Module['_malloc'](n);
    stringToUTF8(v, p, n);
    return p;
  },
});
