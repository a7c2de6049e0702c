// What a page offers around its toy, as people expect of a toy shared as a link: settings in
// the address (drawing what the desktop program draws with the same options, bit for bit, and
// following the controls), bad values named on the page, Ctrl+S and Save as a download of the
// drawing area, F11 and Full screen, the way back to the index and the toy's icon.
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
// vorn draws on the form itself: its canvas holds the controls' band above the picture.
const BAND = {vorn: 113, idler: 0, curlicue: 0};

let site, dir;
test.before(async () => {
  site = await open();
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'toys-web-extras-'));
});
test.after(async () => {
  await site.close();
  fs.rmSync(dir, {recursive: true, force: true});
});

function nativePicture(toy, args) {
  const png = path.join(dir, `${toy}-native.png`);
  execFileSync(path.join(NATIVE, toy, toy), ['--headless', '--png', png, ...args]);
  return readPng(fs.readFileSync(png));
}

// The rows of `got` from `top` down, as many as `want` has, compared pixel by pixel.
function differing(got, want, top) {
  assert.deepStrictEqual([got.width, got.height - top], [want.width, want.height]);
  let n = 0;
  for (let i = 0; i < want.pixels.length; ++i) n += got.pixels[top * want.width + i] !== want.pixels[i];
  return n;
}

test('settings in the address draw what the same command line draws, bit for bit', async (t) => {
  // vorn's sizes are wide enough for its band of controls (482 px): a page, like a window,
  // grows a drawing area too narrow for them, where a headless run keeps the size it is given.
  const cases = [
    {toy: 'vorn', query: 'twist=2&gravity=1.5&dots=5000&frames=60&size=490x300',
     args: ['--frames', '60', '--size', '490x300', '--twist', '2', '--gravity', '1.5', '--dots',
            '5000']},
    {toy: 'vorn', query: 'size=490x200&no-linked&damp-a=0.2&damp-b=0.9&auto&frames=40',
     args: ['--size', '490x200', '--no-linked', '--damp-a', '0.2', '--damp-b', '0.9', '--auto',
            '--frames', '40']},
    {toy: 'idler', query: 'trails&seed=7&frames=40&size=300x280',
     args: ['--trails', '--seed', '7', '--frames', '40', '--size', '300x280']},
    {toy: 'curlicue', query: 'frequency=3&no-in&start=in&out-size=0.8&frames=150&size=400x300',
     args: ['--frequency', '3', '--no-in', '--start', 'in', '--out-size', '0.8', '--frames',
            '150', '--size', '400x300']},
  ];
  for (const c of cases) {
    await t.test(`${c.toy}.html?${c.query}`, async () => {
      const want = nativePicture(c.toy, c.args);
      const p = await site.page(`${c.toy}.html?${c.query}`);
      const got = readPng(await stoppedPicture(p));
      assert.strictEqual(differing(got, want, BAND[c.toy]), 0);
      assert.deepStrictEqual(p.problems, []);
      assert.strictEqual(await p.$('#problems .problem'), null);
      await p.close();
    });
  }
});

test('bad values in the address are named on the page and the rest applies', async () => {
  const p = await site.page('vorn.html?size=490x200&twist=abc&dots=5000&bogus&linked=1');
  await p.waitForSelector('#problems .problem');
  const line = await p.$eval('#problems .problem', (e) => e.textContent);
  for (const part of ["twist needs a number from 0 to 6, got 'abc'", "'bogus' is not an option",
                      'linked takes no value'])
    assert.ok(line.includes(part), line);
  const shown = await p.$eval('#problems .problem', (e) => {
    const r = e.getBoundingClientRect();
    return r.width > 100 && r.height > 10 && getComputedStyle(e).visibility === 'visible';
  });
  assert.ok(shown, 'the line is not in view');
  // dots=5000 applied all the same: the Num label says so.
  const num = await p.$$eval('.label', (ls) => ls.find((l) => l.style.top === '17px').textContent);
  assert.strictEqual(num, '5000');
  assert.deepStrictEqual(p.problems, []);
  await p.close();
});

test('the address follows the controls and brings them back when opened', async () => {
  const p = await site.page('vorn.html?size=300x300&fps');
  await p.waitForSelector('canvas#drawing');
  assert.strictEqual(await p.evaluate(() => location.search), '?size=300x300&fps');
  const entries = await p.evaluate(() => history.length);
  // The Twist slider (the band's first row) to 500 of 1000, as a drag leaves it; then unlinked.
  await p.$$eval('input[type=range]', (rs) => {
    const twist = rs.find((r) => r.style.top === '2px');
    twist.value = 500;
    twist.dispatchEvent(new Event('input', {bubbles: true}));
  });
  assert.strictEqual(await p.evaluate(() => location.search), '?size=300x300&fps&twist=3');
  const link = await p.evaluateHandle(
      () => [...document.querySelectorAll('button')].find((b) => b.textContent === '}'));
  await link.click();
  const search = await p.evaluate(() => location.search);
  assert.ok(search.startsWith('?size=300x300&fps&twist=3&no-linked&damp-b='), search);
  assert.strictEqual(await p.evaluate(() => history.length), entries, 'a history entry per change');
  // The address opened again shows the controls so.
  const again = await site.page(`vorn.html${search}`);
  await again.waitForSelector('canvas#drawing');
  const state = await again.evaluate(() => [
    [...document.querySelectorAll('input[type=range]')].find((r) => r.style.top === '2px').value,
    [...document.querySelectorAll('button')].some((b) => b.textContent === '-'),
    location.search]);
  assert.deepStrictEqual(state, ['500', true, search]);
  await again.close();

  // idler's Trails box, and a field as typed: curlicue's Spn Dly (its first in the page) with
  // Enter.
  const idler = await site.page('idler.html?seed=5');
  await idler.waitForSelector('canvas#drawing');
  await idler.click('input[type=checkbox]');
  assert.strictEqual(await idler.evaluate(() => location.search), '?seed=5&trails');
  await idler.click('input[type=checkbox]');
  assert.strictEqual(await idler.evaluate(() => location.search), '?seed=5');
  await idler.close();
  const curlicue = await site.page('curlicue.html');
  await curlicue.waitForSelector('canvas#drawing');
  const field = (await curlicue.$$('input.edit'))[0];
  await field.click({count: 3});
  await field.type('7.5');
  await field.press('Enter');
  assert.strictEqual(await curlicue.evaluate(() => location.search), '?spawn-delay=7.5');
  assert.deepStrictEqual([...p.problems, ...idler.problems, ...curlicue.problems], []);
  await curlicue.close();
  await p.close();
});

// Downloads of page `p` go to a folder of their own; returns a function that waits for the
// next file to arrive whole.
async function catchDownloads(p) {
  const folder = fs.mkdtempSync(path.join(dir, 'downloads-'));
  const cdp = await p.createCDPSession();
  await cdp.send('Page.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
  return async () => {
    for (let i = 0; i < 600; ++i) {
      const done = fs.readdirSync(folder).filter((f) => !f.endsWith('.crdownload'));
      if (done.length) return path.join(folder, done[0]);
      await new Promise((r) => setTimeout(r, 100));
    }
    throw new Error('no download');
  };
}

test('Ctrl+S and Save download the drawing area as the desktop names its picture', async (t) => {
  const cases = [
    {toy: 'vorn', query: 'frames=20&size=240x180', how: 'Ctrl+S'},
    {toy: 'curlicue', query: 'frames=80&size=300x200', how: 'Save'},
    {toy: 'fizz', query: 'frames=10&size=200x150', how: 'Save'},
  ];
  for (const c of cases) {
    await t.test(`${c.toy} by ${c.how}`, async () => {
      const p = await site.page(`${c.toy}.html?${c.query}`);
      const next = await catchDownloads(p);
      const shown = readPng(await stoppedPicture(p));
      if (c.how === 'Ctrl+S') {
        await p.keyboard.down('Control');
        await p.keyboard.press('s');
        await p.keyboard.up('Control');
      } else {
        await p.click('.page-bar [data-action="save"]');
      }
      const file = await next();
      assert.match(path.basename(file), new RegExp(`^${c.toy}-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.png$`));
      const saved = readPng(fs.readFileSync(file));
      assert.strictEqual(differing(shown, saved, BAND[c.toy] || 0), 0);
      assert.deepStrictEqual(p.problems, []);
      await p.close();
    });
  }
});

test('F11 and Full screen put the drawing area full screen, Escape leaves', async () => {
  const p = await site.page('vorn.html');
  await p.waitForSelector('canvas#drawing');
  const state = () => p.evaluate(() => ({
    full: document.fullscreenElement !== null,
    band: [...document.querySelectorAll('button')].some((b) => b.textContent === 'Huh ?' &&
                                                             getComputedStyle(b).visibility === 'visible'),
  }));
  assert.deepStrictEqual(await state(), {full: false, band: true});
  await p.keyboard.press('F11');
  await p.waitForFunction(() => document.fullscreenElement !== null);
  assert.deepStrictEqual(await state(), {full: true, band: false});
  await p.keyboard.press('Escape');
  await p.waitForFunction(() => document.fullscreenElement === null);
  assert.deepStrictEqual(await state(), {full: false, band: true});
  // The button does what F11 does; leaving by the browser's own means brings the band back.
  await p.click('.page-bar [data-action="full-screen"]');
  await p.waitForFunction(() => document.fullscreenElement !== null);
  assert.deepStrictEqual(await state(), {full: true, band: false});
  await p.evaluate(() => document.exitFullscreen());
  await p.waitForFunction(() => document.fullscreenElement === null);
  await frames(p, 2);
  assert.deepStrictEqual(await state(), {full: false, band: true});
  assert.deepStrictEqual(p.problems, []);
  await p.close();
});

test('every page links back to the index and shows its toy\'s icon', async () => {
  for (const toy of ['vorn', 'idler', 'curlicue', 'fizz', 'yoyo']) {
    const p = await site.page(`${toy}.html?size=200x200`);
    await p.waitForSelector('canvas#drawing');
    assert.ok(await p.$('.page-bar a[href="index.html"]'), toy);
    const icon = await p.$eval('link[rel="icon"]', (l) => l.href);
    assert.match(icon, /^data:image\/png;base64,/, toy);
    const png = readPng(Buffer.from(icon.slice(icon.indexOf(',') + 1), 'base64'));
    assert.deepStrictEqual([png.width, png.height], [64, 64]);
    assert.ok(new Set(png.pixels).size > 8, `${toy}'s icon is flat`);
    assert.deepStrictEqual(p.problems, [], toy);
    await p.close();
  }
  // idler's tab reads as its window's caption; the index tells it as idler's.
  const page = await site.page('idler.html');
  await page.waitForSelector('canvas#drawing');
  const title = await page.title();
  await page.close();
  const index = await site.page('index.html');
  const idler = await index.$eval('a[href="idler.html"]',
                                  (a) => a.closest('li').textContent.replace(/\s+/g, ' '));
  assert.ok(idler.includes(title), `${title} is not in: ${idler}`);
  await index.close();
});
