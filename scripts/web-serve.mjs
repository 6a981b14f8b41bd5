#!/usr/bin/env node
// A small static server for the browser build's site, on localhost only:
//   node scripts/web-serve.mjs <folder> [port]
// Serves the regular files below <folder> and nothing else, with the types browsers need for wasm.
//
// Made to survive whoever visits it:
// - a path that cannot be a file name (bad %-escapes, a NUL byte) is 400; a method other than GET
//   and HEAD is 405; anything unforeseen is 500 for that request, never the end of the server;
// - only regular files are served, opened without blocking (a FIFO does not hang it), after their
//   real path (links resolved) is found inside the site's own real path: a link out of the site
//   is 403, an unreadable file 403, a missing one 404;
// - every response stream is torn down with its file when the client goes away (no descriptor
//   is left open by an aborted download);
// - a precompressed copy beside a file (`x.js.br`, `x.js.gz`) is served instead, with the
//   matching Content-Encoding and `Vary: Accept-Encoding`, when the client accepts it (br first).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { pipeline } from 'node:stream';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
                '.jpg': 'image/jpeg', '.svg': 'image/svg+xml', '.css': 'text/css', '.txt': 'text/plain',
                '.json': 'application/json', '.webmanifest': 'application/manifest+json',
                '.ico': 'image/x-icon', '.wav': 'audio/wav', '.ogg': 'audio/ogg' };
const encodings = [['br', '.br'], ['gzip', '.gz']];

// The encodings the client's Accept-Encoding allows (q=0 refuses one).
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

// Opens `file` for reading when it is a regular file whose real path lies inside `root`:
// { fd, stat } or { status } (403 outside or unreadable, 404 missing or not a regular file).
async function openInside(root, file) {
  let real;
  try {
    real = await fs.promises.realpath(file);
  } catch (err) {
    return { status: err.code === 'EACCES' ? 403 : 404 };
  }
  if (real !== root && !real.startsWith(root + path.sep)) return { status: 403 };
  let handle;
  try {
    handle = await fs.promises.open(real, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
  } catch (err) {
    return { status: err.code === 'EACCES' || err.code === 'EPERM' ? 403 : 404 };
  }
  try {
    const stat = await handle.stat();
    if (!stat.isFile()) {
      await handle.close();
      return { status: 404 };
    }
    return { handle, stat };
  } catch {
    await handle.close();
    return { status: 404 };
  }
}

function plain(res, status, text) {
  if (res.headersSent) {
    res.destroy();
    return;
  }
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

async function handle(root, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.setHeader('Allow', 'GET, HEAD');
    plain(res, 405, 'only GET and HEAD');
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch {
    plain(res, 400, 'bad address');
    return;
  }
  if (name.includes('\0')) {
    plain(res, 400, 'bad address');
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, '.' + path.posix.normalize(name));
  if (file !== root && !file.startsWith(root + path.sep)) {
    plain(res, 403, 'outside the site');
    return;
  }
  const wanted = accepted(req.headers['accept-encoding']);
  let opened = null;
  let encoding = null;
  for (const [coding, suffix] of encodings) {
    if (!wanted.has(coding)) continue;
    const candidate = await openInside(root, file + suffix);
    if (candidate.handle) {
      opened = candidate;
      encoding = coding;
      break;
    }
  }
  const original = await openInside(root, file);
  if (!original.handle) {
    if (opened) await opened.handle.close();
    plain(res, original.status, original.status === 403 ? 'not allowed' : 'not found');
    return;
  }
  if (opened) await original.handle.close();
  else opened = original;
  const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                    'Content-Length': opened.stat.size, 'Cache-Control': 'no-cache',
                    'X-Content-Type-Options': 'nosniff' };
  if (encoding) headers['Content-Encoding'] = encoding;
  // Whether or not this file has a compressed copy, the answer depends on the header.
  headers.Vary = 'Accept-Encoding';
  res.writeHead(200, headers);
  if (req.method === 'HEAD') {
    await opened.handle.close();
    res.end();
    return;
  }
  const stream = opened.handle.createReadStream({ autoClose: true });
  // pipeline destroys both streams (closing the file) when either ends early: an aborted download
  // leaves nothing open.
  pipeline(stream, res, () => {});
}

// Starts serving `folder` on 127.0.0.1:port (0: any free port); resolves to the server.
export async function serve(folder, port = 0) {
  const root = await fs.promises.realpath(path.resolve(folder));
  const server = http.createServer((req, res) => {
    handle(root, req, res).catch(() => plain(res, 500, 'server error'));
  });
  server.on('clientError', (err, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await serve(process.argv[2] || 'build-web/site', Number(process.argv[3] || 8080));
  const at = `http://localhost:${server.address().port}/`;
  console.log(`nestwork: serving the game at ${at}  (the one-file page: ${at}nestwork.html)`);
  console.log('          Ctrl+C stops the server.');
}
