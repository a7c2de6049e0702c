// The toys' pages in headless Chromium: they load cleanly, draw what the desktop programs draw
// bit for bit, and answer their controls through real DOM events.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {open, stoppedPicture} = require('./browser.js');
const {readPng} = require('./png.js');

const NATIVE = process.env.TOYS_NATIVE_BUILD || path.join(__dirname, '../../build');

let site;
test.before(async () => {
  site = await open();
});
test.after(async () => {
  await site.close();
});

// Pixels of the drawing canvas as 0xRRGGBB numbers, read in the page.
async function canvasPixels(p) {
  return p.$eval('canvas#drawing', (c) => {
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const out = [];
    for (let i = 0; i < d.length; i += 4) out.push((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return {width: c.width, height: c.height, pixels: out};
  });
}

// Waits for `frames` more animation frames of the page.
function frames(p, n) {
  return p.evaluate((n) => new Promise((resolve) => {
    const next = () => (--n <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), n);
}

test('every page loads without a console error or a failed request', async () => {
  for (const address of ['index.html', 'vorn.html', 'idler.html?seed=3', 'curlicue.html']) {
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
  for (const toy of ['vorn.html', 'idler.html', 'curlicue.html']) assert.ok(toys.includes(toy), toy);
  const broken = await p.$$eval('img', (imgs) => imgs.filter((i) => !i.naturalWidth).length);
  assert.strictEqual(broken, 0);
  await p.close();
});

test('the page draws the same picture as the desktop program, bit for bit', async (t) => {
  const cases = [
    {toy: 'vorn', frames: 40, size: '320x300', query: '', args: []},
    {toy: 'vorn', frames: 3, size: '490x489', query: '', args: []},
    {toy: 'idler', frames: 30, size: '300x280', query: '&seed=7', args: ['--seed', '7']},
    {toy: 'curlicue', frames: 120, size: '400x300', query: '', args: []},
  ];
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'toys-web-'));
  for (const c of cases) {
    await t.test(`${c.toy} ${c.size} after ${c.frames} frames`, async () => {
      const png = path.join(dir, `${c.toy}.png`);
      execFileSync(path.join(NATIVE, c.toy, c.toy),
                   ['--headless', '--frames', String(c.frames), '--size', c.size, '--png', png,
                    ...c.args]);
      const want = readPng(fs.readFileSync(png));
      const p = await site.page(`${c.toy}.html?frames=${c.frames}&size=${c.size}${c.query}`);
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
