// The toys' frame cost in the browser beside the desktop program's headless frame cost at the
// same size, measured in one run, and how soon the page shows its first picture. The browser's
// cost is the program's own time in a frame, split into its step and drawing ("own") and
// putting the picture on the page ("present"), over the frames after the first; the first,
// which also sets up the page's drawing (shaders, textures), is shown on its own ("setup").
// The desktop's headless frame has no present.
// "copy" is the floor of any present from the program's memory: one copy of the picture's
// bytes (w x h x 4) in the page. For the 3-D toys the browser's GL draws after the program's
// time, so the wall time between frames (at most the display's rate) is shown beside it.
// Usage: node bench/web_bench.js [FRAMES]   (after ./run web --build and the native build;
// puppeteer-core from tests/web: cd tests/web && npm ci)
'use strict';
const {execFileSync} = require('child_process');
const path = require('path');
const {open} = require('../tests/web/browser.js');

const NATIVE = process.env.TOYS_NATIVE_BUILD || path.join(__dirname, '../build');
const FRAMES = Number(process.argv[2] || 600);
// Each toy at the drawing size its window opens with.
const TOYS = [
  {toy: 'vorn', size: '490x602', args: []},
  {toy: 'idler', size: '622x656', query: '&seed=1', args: ['--seed', '1']},
  {toy: 'curlicue', size: '597x583', args: []},
  // fizz fills the screen: the benchmark's browser window.
  {toy: 'fizz', size: '1024x800', args: []},
  {toy: 'yoyo', size: '315x375', args: []},
];

// Milliseconds for one copy of `bytes` bytes between typed arrays: the best of a few runs of
// 50 copies, the page's clock being coarse.
function copyMs(bytes) {
  const from = new Uint8Array(bytes).fill(7), to = new Uint8Array(bytes);
  let best = Infinity;
  for (let i = 0; i < 10; ++i) {
    const t = performance.now();
    for (let k = 0; k < 50; ++k) to.set(from);
    best = Math.min(best, (performance.now() - t) / 50);
  }
  return best;
}

const f = (x, w, d = 3) => x.toFixed(d).padStart(w);

(async () => {
  const site = await open();
  // A browser that has just started makes its first WebGL context slowly (its GPU process,
  // here SwiftShader, starts then): a page of the index makes one first, as a user's running
  // browser would have, so that each toy's first picture is its own.
  const warm = await site.page('index.html');
  await warm.evaluate(() => document.createElement('canvas').getContext('webgl2'));
  await warm.close();
  console.log('toy       size      native  b.own  b.present  b.total  copy   own/nat  total/nat' +
              '  wall  setup  first');
  console.log('                    ms/frame (browser: the program\'s own time)         ratios' +
              '       ms     ms     ms');
  for (const t of TOYS) {
    const out = execFileSync(path.join(NATIVE, t.toy, t.toy),
                             ['--headless', '--frames', String(FRAMES), '--size', t.size, ...t.args])
                    .toString();
    const native = 1000 / parseFloat(out);
    const p = await site.page(`${t.toy}.html?size=${t.size}&frames=${FRAMES}${t.query || ''}`);
    await p.waitForSelector('canvas#drawing[data-stopped]', {timeout: 600000});
    const data = await p.$eval('canvas#drawing', (c) => ({...c.dataset}));
    const total = Number(data.frameMs), present = Number(data.presentMs);
    const own = total - present;
    const setup = Number(data.firstFrameCostMs);
    const first = Number(data.firstFrameMs), last = Number(data.lastFrameMs);
    const wall = (last - first) / Math.max(FRAMES - 1, 1);
    const [w, h] = t.size.split('x').map(Number);
    const copy = await p.evaluate(copyMs, w * h * 4);
    console.log(`${t.toy.padEnd(9)} ${t.size.padEnd(9)} ${f(native, 6)} ${f(own, 6)} ` +
                `${f(present, 10)} ${f(total, 8)} ${f(copy, 6)} ${f(own / native, 8, 2)} ` +
                `${f(total / native, 10, 2)} ${f(wall, 5, 2)} ${f(setup, 6, 1)} ${f(first, 6, 0)}`);
    await p.close();
  }
  await site.close();
})();
