// Opening the built site's pages in Debian's headless Chromium through puppeteer-core, with
// every console error and failed request of a page collected for the tests to check.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve} = require('../../web/serve.js');

const SITE = process.env.TOYS_SITE || path.join(__dirname, '../../build-web/site');
const CHROMIUM = process.env.TOYS_CHROMIUM || '/usr/bin/chromium';

// Starts the server (of `site`, by default the toys' site) and the browser; close() ends both
// and removes the browser's profile.
async function open(site = SITE) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'toys-chromium-'));
  let server;
  const port = await new Promise((resolve) => {
    server = serve(site, 0, resolve);
  });
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--disable-quic', '--disable-background-timer-throttling',
           '--disable-renderer-backgrounding', '--window-size=1024,800'],
    protocolTimeout: 120000,
  });
  const base = `http://127.0.0.1:${port}/`;

  // Opens `address` (relative to the site) and returns the page with its `problems`: console
  // errors, uncaught exceptions and failed or refused requests. `before` runs in the page
  // ahead of its own scripts.
  async function page(address, viewport = {width: 1024, height: 800}, before = null) {
    const p = await browser.newPage();
    if (before) await p.evaluateOnNewDocument(before);
    await p.setViewport(viewport);
    p.problems = [];
    p.on('console', (m) => {
      if (m.type() === 'error') p.problems.push(`console: ${m.text()}`);
    });
    p.on('pageerror', (e) => p.problems.push(`exception: ${e.message}`));
    p.on('requestfailed', (r) => p.problems.push(`failed: ${r.url()} ${r.failure().errorText}`));
    p.on('response', (r) => {
      if (r.status() >= 400) p.problems.push(`HTTP ${r.status()}: ${r.url()}`);
    });
    await p.goto(base + address, {waitUntil: 'load'});
    return p;
  }

  async function close() {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  return {page, close, base};
}

// Waits for the drawing canvas to stop after ?frames=N and returns its PNG as a Buffer.
async function stoppedPicture(p) {
  await p.waitForSelector('canvas#drawing[data-stopped]', {timeout: 120000});
  const url = await p.$eval('canvas#drawing', (c) => c.toDataURL('image/png'));
  return Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
}

// Waits for `n` more animation frames of the page.
function frames(p, n) {
  return p.evaluate((n) => new Promise((resolve) => {
    const next = () => (--n <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), n);
}

module.exports = {open, stoppedPicture, frames, SITE};
