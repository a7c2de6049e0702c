// The page server run as ./run web runs it: any address a page could send gets an answer and
// the server goes on; a port that is taken is said in one line.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const {spawn} = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');

const SERVE = path.join(__dirname, '../../web/serve.js');

// Runs serve.js on `port`; resolves with the child and, once it is listening, its port.
function start(root, port) {
  const child = spawn(process.execPath, [SERVE, root, String(port)], {stdio: 'pipe'});
  child.out = '';
  child.err = '';
  child.stdout.on('data', (d) => (child.out += d));
  child.stderr.on('data', (d) => (child.err += d));
  child.ended = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  child.listening = new Promise((resolve) => {
    child.stdout.on('data', () => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(child.out);
      if (m) resolve(Number(m[1]));
    });
    child.ended.then(() => resolve(null));
  });
  return child;
}

// The status of GET `address`, sent as it stands.
function status(port, address) {
  return new Promise((resolve, reject) => {
    const req = http.get({host: '127.0.0.1', port, path: address}, (res) => {
      res.resume();
      resolve(res.statusCode);
    });
    req.on('error', reject);
  });
}

function folder() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'serve-'));
  fs.writeFileSync(path.join(root, 'index.html'), '<p>toys</p>');
  return root;
}

test('malformed addresses get 400 and the server goes on', async (t) => {
  const root = folder();
  const child = start(root, 0);
  t.after(() => {
    child.kill();
    fs.rmSync(root, {recursive: true});
  });
  const port = await child.listening;
  assert.ok(port, child.err);
  const cases = [
    ['/%', 400], ['/%ff.html', 400], ['/%E0%A4%A', 400], ['/%00.html', 400], ['/a%00b/', 400],
    ['/%C0%AF.html', 400], ['/', 200], ['/index.html', 200], ['/%69ndex.html', 200],
    ['/missing.html', 404], ['/..%2f..%2fetc%2fpasswd', 404], ['/index.txt', 404],
  ];
  for (const [address, expected] of cases)
    assert.strictEqual(await status(port, address), expected, address);
  assert.strictEqual(child.exitCode, null, child.err);
  assert.strictEqual(child.err, '');
});

test('a port in use is said in one plain line with status 1', async (t) => {
  const root = folder();
  const taken = net.createServer();
  await new Promise((resolve) => taken.listen(0, '127.0.0.1', resolve));
  t.after(() => {
    taken.close();
    fs.rmSync(root, {recursive: true});
  });
  const port = taken.address().port;
  const child = start(root, port);
  assert.strictEqual(await child.ended, 1);
  assert.strictEqual(child.err, `port ${port} is in use: try ./run web --port N\n`);
  assert.strictEqual(child.out, '');
});
