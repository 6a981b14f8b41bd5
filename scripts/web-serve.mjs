#!/usr/bin/env node
// A small static server for the browser build's site, on localhost only:
//   node scripts/web-serve.mjs <folder> [port]
// Serves files below <folder> (nothing outside it), with the types browsers need for wasm.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const folder = path.resolve(process.argv[2] || 'build-web/site');
const port = Number(process.argv[3] || 8080);
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json' };

const server = http.createServer((req, res) => {
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch {
    res.writeHead(400).end('bad address');
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(folder, '.' + path.posix.normalize(name));
  if (file !== folder && !file.startsWith(folder + path.sep)) {
    res.writeHead(403).end('outside the site');
    return;
  }
  fs.stat(file, (err, stat) => {
    if (err || !stat.isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Content-Length': stat.size, 'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
});
server.listen(port, '127.0.0.1', () => {
  console.log(`nestwork: serving ${folder} at http://localhost:${server.address().port}/`);
  console.log('          (the one-file page: http://localhost:' + server.address().port + '/nestwork.html)');
});
