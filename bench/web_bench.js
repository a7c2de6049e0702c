// The toys' frame cost in the browser beside the desktop program's headless frame cost at the
// same size, measured in one run, and how soon the page shows its first picture. The browser's
// cost is the program's own time in a frame; for the 3-D toys the browser's GL draws after
// that, so the wall time between frames (at most the display's rate) is shown beside it.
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

(async () => {
  const site = await open();
  console.log('toy       size      native ms/frame  browser ms/frame  ratio  wall ms/frame' +
              '  first picture ms');
  for (const t of TOYS) {
    const out = execFileSync(path.join(NATIVE, t.toy, t.toy),
                             ['--headless', '--frames', String(FRAMES), '--size', t.size, ...t.args])
                    .toString();
    const native = 1000 / parseFloat(out);
    const p = await site.page(`${t.toy}.html?size=${t.size}&frames=${FRAMES}${t.query || ''}`);
    await p.waitForSelector('canvas#drawing[data-stopped]', {timeout: 600000});
    const browser = Number(await p.$eval('canvas#drawing', (c) => c.dataset.frameMs));
    const first = Number(await p.$eval('canvas#drawing', (c) => c.dataset.firstFrameMs));
    const last = Number(await p.$eval('canvas#drawing', (c) => c.dataset.lastFrameMs));
    const wall = (last - first) / Math.max(FRAMES - 1, 1);
    console.log(`${t.toy.padEnd(9)} ${t.size.padEnd(9)} ${native.toFixed(3).padStart(15)}  ` +
                `${browser.toFixed(3).padStart(16)}  ${(browser / native).toFixed(2).padStart(5)}  ` +
                `${wall.toFixed(2).padStart(13)}  ${first.toFixed(0).padStart(16)}`);
    await p.close();
  }
  await site.close();
})();
