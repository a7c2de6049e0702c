// The toys' pages in headless Chromium: they load cleanly, draw what the desktop programs draw
// bit for bit, and answer their controls through real DOM events.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {open, stoppedPicture, frames} = require('./browser.js');
const {readPng} = require('./png.js');

const NATIVE = process.env.TOYS_NATIVE_BUILD || path.join(__dirname, '../../build');

let site;
test.before(async () => {
  site = await open();
});
test.after(async () => {
  await site.close();
});

// Pixels of the drawing canvas as 0xRRGGBB numbers, read in the page through a 2-D copy
// (the canvas itself may be drawn with WebGL).
async function canvasPixels(p) {
  return p.$eval('canvas#drawing', (c) => {
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const out = [];
    for (let i = 0; i < d.length; i += 4) out.push((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return {width: c.width, height: c.height, pixels: out};
  });
}


test('every page loads without a console error or a failed request', async () => {
  for (const address of ['index.html', 'vorn.html', 'idler.html?seed=3', 'curlicue.html',
                         'fizz.html', 'yoyo.html']) {
    const p = await site.page(address);
    if (address !== 'index.html') await p.waitForSelector('canvas#drawing');
    await frames(p, 5);
    assert.deepStrictEqual(p.problems, [], address);
    await p.close();
  }
});

test('the index links every toy with its picture', async () => {
  const p = await site.page('index.html');
  const toys = await p.$$eval('a[href$=".html"]', (as) => as.map((a) => a.getAttribute('href')));
  for (const toy of ['vorn.html', 'idler.html', 'curlicue.html', 'fizz.html', 'yoyo.html'])
    assert.ok(toys.includes(toy), toy);
  const broken = await p.$$eval('img', (imgs) => imgs.filter((i) => !i.naturalWidth).length);
  assert.strictEqual(broken, 0);
  await p.close();
});

test('the page draws the same picture as the desktop program, bit for bit', async (t) => {
  const cases = [
    {toy: 'vorn', frames: 40, size: '490x300', query: '', args: []},
    {toy: 'vorn', frames: 3, size: '490x489', query: '', args: []},
    {toy: 'idler', frames: 30, size: '300x280', query: '&seed=7', args: ['--seed', '7']},
    {toy: 'curlicue', frames: 120, size: '400x300', query: '', args: []},
    // A browser without WebGL2 gets the 2-D canvas's path.
    {toy: 'curlicue', frames: 120, size: '400x300', query: '', args: [], noWebGL2: true},
  ];
  const refuseWebGL2 = () => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
      return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
    };
  };
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'toys-web-'));
  for (const c of cases) {
    const name = `${c.toy} ${c.size} after ${c.frames} frames` +
                 (c.noWebGL2 ? ' without WebGL2' : '');
    await t.test(name, async () => {
      const png = path.join(dir, `${c.toy}.png`);
      execFileSync(path.join(NATIVE, c.toy, c.toy),
                   ['--headless', '--frames', String(c.frames), '--size', c.size, '--png', png,
                    ...c.args]);
      const want = readPng(fs.readFileSync(png));
      const p = await site.page(`${c.toy}.html?frames=${c.frames}&size=${c.size}${c.query}`,
                                undefined, c.noWebGL2 ? refuseWebGL2 : null);
      const got = readPng(await stoppedPicture(p));
      // vorn draws on the form itself: its canvas holds the controls' band above the picture.
      const band = c.toy === 'vorn' ? 113 : 0;
      assert.deepStrictEqual([got.width, got.height], [want.width, want.height + band]);
      let differ = 0;
      const skip = band * want.width;
      for (let i = 0; i < want.pixels.length; ++i) differ += got.pixels[skip + i] !== want.pixels[i];
      assert.strictEqual(differ, 0, `${differ} of ${want.pixels.length} pixels differ`);
      assert.deepStrictEqual(p.problems, []);
      await p.close();
    });
  }
  fs.rmSync(dir, {recursive: true, force: true});
});

// The drawing canvas of a 3-D page, read as a user's copy of it would be (WebGL keeps no 2-D
// context to read from).
async function glPixels(p) {
  const url = await p.$eval('canvas#drawing', (c) => c.toDataURL('image/png'));
  return readPng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// Pixels that differ by more than `levels` in a channel.
function countDiffering(a, b, levels = 2) {
  let n = 0;
  for (let i = 0; i < a.length; ++i) {
    const x = a[i], y = b[i];
    n += Math.max(Math.abs((x >> 16) - (y >> 16)), Math.abs(((x >> 8) & 255) - ((y >> 8) & 255)),
                  Math.abs((x & 255) - (y & 255))) > levels;
  }
  return n;
}

// Another rasteriser (SwiftShader against the desktop's Mesa) and another C library: the
// browser's sin and cos give 221 of the 7038 sines and cosines of fizz's start angles another
// last bit, and the ring's springs carry that into its wobble, so its points drift apart from
// the desktop's over the frames (measured: 0 pixels at frame 1, 50 of 76800 at frame 20, 654 at
// frame 100). yoyo (at 300x300): 223 of 90000 pixels differ, 110 by more than two levels, at frame 60; its
// picture upside down would differ in 3478. The bounds below leave room over those figures.
test('the 3-D pages draw the desktop program\'s picture within a stated share of pixels',
     async (t) => {
  const cases = [
    {toy: 'fizz', frames: 1, size: '201x149', share: 0},
    {toy: 'fizz', frames: 20, size: '320x240', share: 0.002},
    {toy: 'yoyo', frames: 60, size: '300x370', share: 0.005},
  ];
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'toys-web-'));
  for (const c of cases) {
    const name = `${c.toy} ${c.size} after ${c.frames} frames` +
                 (c.noWebGL2 ? ' without WebGL2' : '');
    await t.test(name, async () => {
      const png = path.join(dir, `${c.toy}.png`);
      execFileSync(path.join(NATIVE, c.toy, c.toy),
                   ['--headless', '--frames', String(c.frames), '--size', c.size, '--png', png]);
      const want = readPng(fs.readFileSync(png));
      const p = await site.page(`${c.toy}.html?frames=${c.frames}&size=${c.size}`);
      const got = readPng(await stoppedPicture(p));
      assert.deepStrictEqual([got.width, got.height], [want.width, want.height]);
      const differ = countDiffering(got.pixels, want.pixels);
      assert.ok(differ <= c.share * want.pixels.length,
                `${differ} of ${want.pixels.length} pixels differ`);
      assert.deepStrictEqual(p.problems, []);
      await p.close();
    });
  }
  fs.rmSync(dir, {recursive: true, force: true});
});

test('fizz fills the page, follows its size, and takes no input', async () => {
  const p = await site.page('fizz.html', {width: 640, height: 480});
  await p.waitForSelector('canvas#drawing');
  await frames(p, 3);
  const box = async () => p.$eval('canvas#drawing', (c) => [c.width, c.height, c.clientWidth,
                                                             c.clientHeight]);
  assert.deepStrictEqual(await box(), [640, 480, 640, 480]);
  await p.setViewport({width: 500, height: 360});
  await frames(p, 3);
  assert.deepStrictEqual(await box(), [500, 360, 500, 360]);
  await p.close();

  // Enter, Escape, clicks and drags during the run leave the picture as an untouched run's.
  const quiet = await site.page('fizz.html?frames=40&size=240x180');
  const want = readPng(await stoppedPicture(quiet));
  await quiet.close();
  const busy = await site.page('fizz.html?frames=40&size=240x180');
  await busy.waitForSelector('canvas#drawing');
  for (const key of ['Enter', 'Escape', 'Enter']) await busy.keyboard.press(key);
  await busy.mouse.click(60, 50);
  await busy.mouse.click(120, 90, {button: 'right'});
  await busy.mouse.move(30, 30);
  await busy.mouse.down();
  await busy.mouse.move(200, 150, {steps: 4});
  await busy.mouse.up();
  const got = readPng(await stoppedPicture(busy));
  assert.strictEqual(countDiffering(got.pixels, want.pixels, 0), 0);
  assert.ok(await busy.$eval('canvas#drawing', (c) => c.closest('.host.shown') !== null));
  assert.deepStrictEqual(busy.problems, []);
  await busy.close();
});

// The lit pixels of yoyo's picture: anything but its black.
async function yoyoLit(p) {
  return (await glPixels(p)).pixels.filter((v) => v !== 0).length;
}

test('yoyo: Regenerate with a new Num Verts samples a cloud of that many points', async () => {
  const p = await site.page('yoyo.html?size=300x300');
  const regenerate = await p.waitForSelector('::-p-text(Regenerate)', {timeout: 120000});
  const fields = await p.$$('input.edit');
  const [numVerts, npc] = [fields[0], fields[fields.length - 1]];
  const type = async (field, text) => {
    await field.click({count: 3});
    await field.type(text);
  };
  // The cloud's lit pixels with the pilot alone: the yoyos, as they come near or go, would
  // outweigh a cloud of 80 points. A regeneration brings 44 back.
  const cloudLit = async () => {
    await type(npc, '0');
    await (await p.waitForSelector('::-p-text(New)')).click();
    await frames(p, 3);
    return yoyoLit(p);
  };
  const full = await cloudLit();
  await type(numVerts, '80');
  await regenerate.click();
  await p.waitForSelector('::-p-text(Regenerate)', {timeout: 120000});
  await frames(p, 2);
  assert.strictEqual(await numVerts.evaluate((e) => e.value), '80');
  const sparse = await cloudLit();
  assert.ok(sparse < full / 2, `${sparse} lit pixels with 80 points, ${full} with 1600`);
  assert.deepStrictEqual(p.problems, []);
  await p.close();
});

test('yoyo: the About box keeps the frames running behind it and closes with OK', async () => {
  const p = await site.page('yoyo.html?size=300x300');
  await p.waitForSelector('canvas#drawing');
  await frames(p, 3);
  await p.keyboard.press('F1');
  await p.waitForSelector('.host.modal');
  assert.ok(await p.$('::-p-text(yoyo Version 1.0)'));
  const before = (await glPixels(p)).pixels;
  await frames(p, 5);
  assert.ok(countDiffering((await glPixels(p)).pixels, before, 0) > 0, 'frames stopped');
  // The backdrop takes the keys and clicks meant for the dialog: Escape closes the box alone.
  await p.keyboard.press('Escape');
  await p.waitForSelector('.host.modal', {hidden: true});
  assert.ok(await p.$eval('canvas#drawing', (c) => c.closest('.host.shown') !== null));
  // A right click offers the same box from a menu.
  await p.mouse.click(200, 150, {button: 'right'});
  const item = await p.waitForSelector('.menu ::-p-text(About yoyo...)');
  await item.click();
  const ok = await p.waitForSelector('.host.modal ::-p-text(OK)');
  await ok.click();
  await p.waitForSelector('.host.modal', {hidden: true});
  assert.deepStrictEqual(p.problems, []);
  await p.close();
});

// The browser may take a WebGL context away and give it back with nothing on it (a reset of the
// GPU, too many contexts): the toy goes on without an error box and draws again once it is back.
test('the 3-D pages draw again after the browser takes their context away and gives it back',
     async (t) => {
  for (const toy of ['fizz', 'yoyo']) {
    await t.test(toy, async () => {
      const p = await site.page(`${toy}.html?size=240x240`);
      await p.waitForSelector('canvas#drawing');
      await frames(p, 5);
      const lit = async () => (await glPixels(p)).pixels.filter((v) => v !== 0).length;
      assert.ok((await lit()) > 0);
      // A lost context gives out no extensions: keep the one that brings it back.
      await p.$eval('canvas#drawing', (c) => {
        window.loseContext = c.getContext('webgl2').getExtension('WEBGL_lose_context');
      });
      const lose = (name) => p.evaluate((name) => window.loseContext[name](), name);
      await lose('loseContext');
      await frames(p, 5);
      assert.strictEqual(await lit(), 0, 'the context was not lost');
      await lose('restoreContext');
      await p.waitForFunction(
          () => !document.querySelector('canvas#drawing').getContext('webgl2').isContextLost());
      await frames(p, 10);
      assert.ok((await lit()) > 0, 'nothing drawn after the context came back');
      assert.strictEqual(await p.$$eval('.host.modal', (m) => m.map((e) => e.textContent).join()), '');
      assert.deepStrictEqual(p.problems, []);
      await p.close();
    });
  }
});

// A ?size too small for the controls gives the picture the room they need, as a window does.
test('a ?size too small for the controls keeps them whole', async () => {
  for (const [toy, want] of [['vorn', [482, 413]], ['yoyo', [300, 367]]]) {
    const p = await site.page(`${toy}.html?size=300x300`);
    await p.waitForSelector('canvas#drawing');
    await frames(p, 2);
    const [w, h] = await p.$eval('canvas#drawing', (c) => [c.width, c.height]);
    assert.ok(w >= want[0] && h >= want[1], `${toy}: ${w}x${h}`);
    await p.close();
  }
});

test('vorn: the Num slider at 0 leaves one dot', async () => {
  const p = await site.page('vorn.html?size=300x300');
  await p.waitForSelector('canvas#drawing');
  // Num is the slider on the panel's last row.
  await p.$$eval('input[type=range]', (rs) => {
    const num = rs.find((r) => r.style.top === '83px');
    num.value = 0;
    num.dispatchEvent(new Event('input', {bubbles: true}));
  });
  await frames(p, 3);
  // Dots are coloured: neither the black of the box nor the grey of the form around it.
  const {width, height, pixels} = await canvasPixels(p);
  let lit = 0;
  for (let y = 113; y < height; ++y)
    for (let x = 0; x < width; ++x) lit += ![0, 0xc0c0c0].includes(pixels[y * width + x]);
  assert.strictEqual(lit, 1);
  const label = await p.$$eval('.label', (ls) => ls.find((l) => l.style.top === '17px').textContent);
  assert.strictEqual(label, '1');
  await p.close();
});

test('vorn: the help box keeps the frames running behind it and closes with its button', async () => {
  const p = await site.page('vorn.html?size=400x400');
  await p.waitForSelector('canvas#drawing');
  const help = await p.evaluateHandle(
      () => [...document.querySelectorAll('button')].find((b) => b.textContent === 'Huh ?'));
  await help.click();
  await p.waitForSelector('.host.modal');
  const before = JSON.stringify(await canvasPixels(p));
  await frames(p, 5);
  assert.notStrictEqual(JSON.stringify(await canvasPixels(p)), before, 'frames stopped');
  // The backdrop takes the clicks meant for the main form.
  const covered = await p.evaluate(() => document.elementFromPoint(20, 40).closest('.modal') !== null);
  assert.ok(covered);
  const cool = await p.evaluateHandle(
      () => [...document.querySelectorAll('button')].find((b) => b.textContent === 'Cool.'));
  await cool.click();
  await p.waitForSelector('.host.modal', {hidden: true});
  assert.deepStrictEqual(p.problems, []);
  await p.close();
});

test('idler: Trails keeps the trails on the picture', async () => {
  const p = await site.page('idler.html?seed=5&size=200x200');
  await p.waitForSelector('canvas#drawing');
  await frames(p, 3);
  const lit = async () => (await canvasPixels(p)).pixels.filter((v) => v !== 0).length;
  assert.ok((await lit()) <= 955, 'without trails only the specks show');
  await p.click('input[type=checkbox]');
  await frames(p, 40);
  assert.ok((await lit()) > 2 * 955, 'with trails the picture fills up');
  await p.close();
});

test('curlicue: START begins new trees on a clean picture', async () => {
  const p = await site.page('curlicue.html?size=400x300');
  await p.waitForSelector('canvas#drawing');
  const white = async () => (await canvasPixels(p)).pixels.filter((v) => v === 0xffffff).length;
  await frames(p, 150);
  const grown = await white();
  assert.ok(grown > 500, `${grown} white pixels`);
  const start = await p.evaluateHandle(
      () => [...document.querySelectorAll('button')].find((b) => b.textContent === 'START'));
  await start.click();
  await frames(p, 2);
  const fresh = await white();
  assert.ok(fresh < grown / 10, `${fresh} white pixels after START, ${grown} before`);
  await p.close();
});

const PHONE = {width: 390, height: 844, isMobile: true, hasTouch: true};

// A touch of one finger through the browser's input, as a phone's screen gives it.
async function touch(cdp, type, x, y) {
  await cdp.send('Input.dispatchTouchEvent',
                 {type, touchPoints: type === 'touchEnd' || type === 'touchCancel' ? [] : [{x, y}]});
}

test('vorn on a phone: the form fits the width and a finger is the mouse', async () => {
  const p = await site.page('vorn.html', PHONE);
  await p.waitForSelector('canvas#drawing');
  await frames(p, 3);
  // The whole form within the phone's width, its buttons large enough for a finger.
  const layout = await p.evaluate(() => {
    const huh = [...document.querySelectorAll('button')].find((b) => b.textContent === 'Huh ?');
    const form = document.querySelector('canvas#drawing').getBoundingClientRect();
    return {meta: !!document.querySelector('meta[name=viewport]'), width: form.width,
            bottom: form.bottom, scroll: document.documentElement.scrollWidth,
            button: huh.getBoundingClientRect().height};
  });
  assert.ok(layout.meta);
  assert.ok(layout.width > 380 && layout.width <= 390, `form ${layout.width} wide`);
  assert.ok(layout.bottom > 830 && layout.bottom <= 845, `form ends at ${layout.bottom}`);
  assert.ok(layout.scroll <= 390, `page ${layout.scroll} wide`);
  assert.ok(layout.button >= 12, `buttons ${layout.button} tall`);

  // Where the attractor is on the page, and whether the button holds it.
  const attractor = () => p.evaluate(() => {
    const c = document.querySelector('canvas#drawing');
    const r = c.getBoundingClientRect(), z = r.width / c.width;
    return {x: r.left + Module._vorn_attractor(0) * z, y: r.top + Module._vorn_attractor(1) * z,
            held: Module._vorn_attractor(2)};
  });
  await p.evaluate(() => {
    window.cancels = 0;
    window.addEventListener('pointercancel', () => ++window.cancels, true);
  });
  const cdp = await p.createCDPSession();
  await touch(cdp, 'touchStart', 100, 300);
  for (let i = 1; i <= 10; ++i) await touch(cdp, 'touchMove', 100 + 15 * i, 300 + 30 * i);
  await frames(p, 3);
  const dragged = await attractor();
  assert.ok(Math.abs(dragged.x - 250) < 3 && Math.abs(dragged.y - 600) < 3,
            `attractor at ${dragged.x}, ${dragged.y} after a drag to 250, 600`);
  assert.strictEqual(dragged.held, 1);
  assert.strictEqual(await p.evaluate(() => window.cancels), 0, 'the browser took the drag');
  // A pointer the browser cancels lets go: moves no longer pull the attractor.
  await touch(cdp, 'touchCancel');
  await frames(p, 2);
  assert.strictEqual((await attractor()).held, 0);

  // A long press is the right button: vorn stops its dots.
  await touch(cdp, 'touchStart', 200, 500);
  await new Promise((resolve) => setTimeout(resolve, 900));
  await touch(cdp, 'touchEnd');
  await frames(p, 3);
  const paused = JSON.stringify(await canvasPixels(p));
  await frames(p, 10);
  assert.strictEqual(JSON.stringify(await canvasPixels(p)), paused, 'the dots went on');
  assert.strictEqual((await attractor()).held, 0);
  assert.deepStrictEqual(p.problems, []);
  await p.close();
});

test('at device scale 2 a dot is one device pixel and white stays white', async () => {
  const at = async (scale) => {
    const p = await site.page('idler.html?seed=5', {width: 600, height: 500, deviceScaleFactor: scale});
    await p.waitForSelector('canvas#drawing');
    await frames(p, 5);
    const sizes = await p.evaluate(() => {
      const c = document.querySelector('canvas#drawing');
      const r = c.getBoundingClientRect();
      const box = document.querySelector('input[type=checkbox]').getBoundingClientRect();
      return {backing: [c.width, c.height], css: [r.width, r.height], left: r.left, top: r.top,
              control: box.height};
    });
    const shot = readPng(await p.screenshot({type: 'png'}));
    await p.close();
    return {sizes, shot};
  };
  const one = await at(1), two = await at(2);
  const {backing, css} = two.sizes;
  assert.deepStrictEqual(backing, [2 * css[0], 2 * css[1]]);
  // The controls keep their size on the page; the picture has twice the pixels.
  assert.ok(Math.abs(two.sizes.control - one.sizes.control) <= 1,
            `controls ${two.sizes.control} against ${one.sizes.control} tall`);
  // The screenshot's pixels over the picture: the specks as bright as drawn.
  const {width, pixels} = two.shot;
  let brightest = 0;
  for (let y = 2 * two.sizes.top; y < 2 * (two.sizes.top + css[1]) - 1; ++y)
    for (let x = 2 * two.sizes.left; x < 2 * (two.sizes.left + css[0]) - 1; ++x)
      brightest = Math.max(brightest, pixels[y * width + x] & 255);
  assert.strictEqual(brightest, 255);
  let white = 0;
  for (const v of two.shot.pixels) white += v === 0xffffff;
  assert.ok(white >= 900, `${white} white device pixels`);
});

test('a modal box keeps the keys, shows its title and focuses its default button', async (t) => {
  const cases = [
    {toy: 'vorn', open: async (p) => {
      const help = await p.evaluateHandle(
          () => [...document.querySelectorAll('button')].find((b) => b.textContent === 'Huh ?'));
      await help.click();
    }, title: 'Ooby Blabby', button: 'Cool.'},
    {toy: 'yoyo', open: (p) => p.keyboard.press('F1'), title: 'About yoyo', button: 'OK'},
  ];
  for (const c of cases) {
    await t.test(c.toy, async () => {
      const p = await site.page(`${c.toy}.html?size=300x300`);
      await p.waitForSelector('canvas#drawing');
      await frames(p, 3);
      await c.open(p);
      await p.waitForSelector('.host.modal');
      await frames(p, 2);
      const focus = () => p.evaluate(() => {
        const a = document.activeElement;
        return {inside: !!a.closest('.host.modal'), text: a.textContent};
      });
      assert.strictEqual(await p.$eval('.host.modal .title', (e) => e.textContent), c.title);
      assert.ok(await p.$eval('.host.modal .title', (e) => e.getBoundingClientRect().height > 8));
      assert.deepStrictEqual(await focus(), {inside: true, text: c.button});
      for (const key of ['Tab', 'Tab', 'Tab', 'Tab', 'Tab']) {
        await p.keyboard.press(key);
        assert.ok((await focus()).inside, `${key} left the box`);
      }
      await p.keyboard.down('Shift');
      for (let i = 0; i < 4; ++i) {
        await p.keyboard.press('Tab');
        assert.ok((await focus()).inside, 'Shift+Tab left the box');
      }
      await p.keyboard.up('Shift');
      // Its text fits its box, to the last word.
      const cut = await p.$$eval('.host.modal .label, .host.modal .richtext',
                                 (ls) => ls.filter((l) => l.scrollHeight > l.clientHeight + 1 ||
                                                          l.scrollWidth > l.clientWidth + 1)
                                           .map((l) => l.textContent));
      assert.deepStrictEqual(cut, []);
      assert.deepStrictEqual(p.problems, []);
      await p.close();
    });
  }
});

test('yoyo: Escape ends it with a page that says so and starts it again', async () => {
  const p = await site.page('yoyo.html?size=300x300');
  await p.waitForSelector('canvas#drawing');
  await frames(p, 3);
  await p.keyboard.press('Escape');
  const ended = await p.waitForSelector('#ended');
  assert.match(await ended.evaluate((e) => e.textContent), /yoyo has ended/);
  const again = await p.waitForSelector('#ended ::-p-text(Start again)');
  await Promise.all([p.waitForNavigation(), again.click()]);
  await p.waitForSelector('canvas#drawing');
  assert.strictEqual(await p.$('#ended'), null);
  assert.deepStrictEqual(p.problems, []);
  await p.close();
});

test('the page says what went wrong in a line a person reads', async (t) => {
  const refuseWebGL2 = () => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
      return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
    };
  };
  const cases = [
    {address: 'yoyo.html', before: refuseWebGL2, says: /no WebGL2/},
    {address: 'fizz.html', before: refuseWebGL2, says: /no WebGL2/},
    {address: 'vorn.html?size=abc', says: /\?size=abc was ignored/},
  ];
  for (const c of cases) {
    await t.test(c.address, async () => {
      const p = await site.page(c.address, undefined, c.before);
      const line = await p.waitForSelector('#problems .problem');
      const shown = await line.evaluate((e) => ({text: e.textContent, height: e.offsetHeight,
                                                 size: parseFloat(getComputedStyle(e).fontSize)}));
      assert.match(shown.text, c.says);
      assert.ok(shown.height > 0 && shown.size >= 12);
      assert.doesNotMatch(await p.evaluate(() => document.body.innerText), /reference rasterizer/);
      await p.close();
    });
  }
});

test('?fps shows the frame rate in the corner of the 3-D pages too', async (t) => {
  for (const toy of ['fizz', 'yoyo']) {
    await t.test(toy, async () => {
      const picture = async (query) => {
        const p = await site.page(`${toy}.html?frames=3&size=240x200${query}`);
        const got = readPng(await stoppedPicture(p));
        assert.deepStrictEqual(p.problems, []);
        await p.close();
        return got;
      };
      const plain = await picture(''), fps = await picture('&fps');
      // The figure differs from the picture only in the bottom-left corner.
      let inCorner = 0, elsewhere = 0;
      for (let i = 0; i < plain.pixels.length; ++i) {
        if (plain.pixels[i] === fps.pixels[i]) continue;
        const x = i % plain.width, y = Math.floor(i / plain.width);
        if (x < plain.width / 2 && y > plain.height / 2) ++inCorner; else ++elsewhere;
      }
      assert.ok(inCorner > 20, `${inCorner} pixels of the figure`);
      assert.strictEqual(elsewhere, 0);
    });
  }
});
