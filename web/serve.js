// Serves a static folder (the built site) at http://127.0.0.1:PORT/ until stopped: the types a
// browser needs for the pages, their scripts and WebAssembly, and nothing else.
// Usage: node serve.js FOLDER [PORT]   (PORT 0 picks a free one; the address is printed)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
};

// The file name an address asks for, decoded; null when it cannot name a file (a broken
// percent escape, bytes that are no UTF-8, a NUL), which any page could send.
function nameOf(url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://x').pathname);
  } catch {
    return null;
  }
  if (name.includes('\0')) return null;
  return name.endsWith('/') ? name + 'index.html' : name;
}

function serve(root, port, onListening) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    const name = nameOf(req.url);
    if (name === null) {
      res.writeHead(400).end();
      return;
    }
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !TYPES[path.extname(file)]) {
      res.writeHead(404).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {'Content-Type': TYPES[path.extname(file)], 'Cache-Control': 'no-cache'});
      res.end(data);
    });
  });
  server.listen(port, '127.0.0.1', () => onListening(server.address().port));
  return server;
}

module.exports = {serve};

if (require.main === module) {
  const root = process.argv[2];
  const port = Number(process.argv[3] || 8000);
  if (!root || !fs.existsSync(root) || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node serve.js FOLDER [PORT]');
    process.exit(2);
  }
  const server = serve(root, port, (p) => {
    console.log(`Serving ${root} at http://127.0.0.1:${p}/ (Ctrl+C stops)`);
  });
  // A port that cannot be had is the user's to change: one plain line, no stack.
  server.on('error', (err) => {
    if (err.code === 'EADDRINUSE')
      console.error(`port ${port} is in use: try ./run web --port N`);
    else
      console.error(`cannot serve at port ${port}: ${err.message}`);
    process.exit(1);
  });
}
