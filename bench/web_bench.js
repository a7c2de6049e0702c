// The toys' frame cost in the browser beside the desktop program's headless frame cost at the
// same size, measured in one run, and how soon the page shows its first picture. The browser's
// cost is the program's own time in a frame, split into its step and drawing ("own") and
// putting the picture on the page ("present"). The steady cost is the median of the frames
// after the first, with its spread; the one-off costs stand apart: the first frame, which also
// sets up the page's drawing (shaders, textures), and later frames of over three times the
// median ("spikes"). The desktop's headless frame has no present.
// "copy" is the floor of any present from the program's memory: one copy of the picture's
// bytes (w x h x 4) in the page. Last, each toy filling a phone's page and a desktop's.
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

// The median and the spread (10th to 90th percentile) of the steady frames, and the frames
// that cost over three times the median: one-off costs (a shader built, a texture grown),
// counted and summed apart rather than averaged in.
function steady(costs) {
  const sorted = [...costs].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] || 0;
  const median = at(0.5);
  const spikes = costs.filter((c) => c > 3 * median && c > 1);
  return {median, p10: at(0.1), p90: at(0.9), spikes: spikes.length,
          spikeMs: spikes.reduce((a, b) => a + b, 0)};
}

// One page run to ?frames=FRAMES: its frame costs and first picture.
async function run(site, address, viewport) {
  const p = await site.page(address, viewport);
  await p.waitForSelector('canvas#drawing[data-stopped]', {timeout: 600000});
  const data = await p.$eval('canvas#drawing', (c) => ({...c.dataset, w: c.width, h: c.height}));
  await p.close();
  const costs = (data.frameCostsMs || '').split(' ').filter(Boolean).map(Number);
  return {data, costs, ...steady(costs)};
}

(async () => {
  const site = await open();
  // A browser that has just started makes its first WebGL context slowly (its GPU process,
  // here SwiftShader, starts then): a page of the index makes one first, as a user's running
  // browser would have, so that each toy's first picture is its own.
  const warm = await site.page('index.html');
  await warm.evaluate(() => document.createElement('canvas').getContext('webgl2'));
  await warm.close();
  console.log('toy       size      native  b.own  b.present  b.mean  copy   mean/nat  ' +
              'median  p10-p90      med/nat  spikes(ms)  setup  first');
  console.log('                    ms/frame (browser: the program\'s own time)          ' +
              'ms/frame, steady frames                   one-off costs   ms     ms');
  for (const t of TOYS) {
    const out = execFileSync(path.join(NATIVE, t.toy, t.toy),
                             ['--headless', '--frames', String(FRAMES), '--size', t.size, ...t.args])
                    .toString();
    const native = 1000 / parseFloat(out);
    const r = await run(site, `${t.toy}.html?size=${t.size}&frames=${FRAMES}${t.query || ''}`);
    const total = Number(r.data.frameMs), present = Number(r.data.presentMs);
    const own = total - present;
    const setup = Number(r.data.firstFrameCostMs);
    const first = Number(r.data.firstFrameMs);
    const [w, h] = t.size.split('x').map(Number);
    const cp = await site.page('index.html');
    const copy = await cp.evaluate(copyMs, w * h * 4);
    await cp.close();
    console.log(`${t.toy.padEnd(9)} ${t.size.padEnd(9)} ${f(native, 6)} ${f(own, 6)} ` +
                `${f(present, 10)} ${f(total, 7)} ${f(copy, 6)} ${f(total / native, 8, 2)} ` +
                `${f(r.median, 7)} ${(f(r.p10, 0) + '-' + f(r.p90, 0)).padStart(12)} ` +
                `${f(r.median / native, 8, 2)} ${String(r.spikes).padStart(4)} ${f(r.spikeMs, 6, 1)} ` +
                `${f(setup, 6, 1)} ${f(first, 6, 0)}`);
  }
  // The same toys filling a phone's page (390 x 844 CSS pixels, touch) and a desktop
  // browser's (1024 x 800): the phone's page must not be the slower.
  console.log('\ntoy       phone: picture  median  first   desktop: picture  median  first');
  const phone = {width: 390, height: 844, isMobile: true, hasTouch: true};
  for (const t of TOYS) {
    const q = `${t.toy}.html?frames=${FRAMES}${t.query || ''}`;
    const a = await run(site, q, phone), b = await run(site, q);
    const size = (r) => `${r.data.w}x${r.data.h}`;
    console.log(`${t.toy.padEnd(9)} ${size(a).padStart(16)} ${f(a.median, 7)} ` +
                `${f(Number(a.data.firstFrameMs), 6, 0)} ${size(b).padStart(18)} ` +
                `${f(b.median, 7)} ${f(Number(b.data.firstFrameMs), 6, 0)}`);
  }
  await site.close();
})();
