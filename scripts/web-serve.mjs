#!/usr/bin/env node
// A small static server for the browser build's site, on localhost only:
//   node scripts/web-serve.mjs <folder> [port]
// Serves files below <folder> (nothing outside it), with the types browsers need for wasm.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json' };

// Starts serving `folder` on 127.0.0.1:port (0: any free port); resolves to the server.
export function serve(folder, port = 0) {
  folder = path.resolve(folder);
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
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await serve(process.argv[2] || 'build-web/site', Number(process.argv[3] || 8080));
  const at = `http://localhost:${server.address().port}/`;
  console.log(`nestwork: serving the game at ${at}  (the one-file page: ${at}nestwork.html)`);
  console.log('          Ctrl+C stops the server.');
}
