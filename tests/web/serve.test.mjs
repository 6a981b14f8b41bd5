// The site's static server (scripts/web-serve.mjs) against visitors who are not a browser: bad
// paths, unreadable files, FIFOs, links out of the site and hundreds of aborted downloads leave it
// serving, with no file descriptor left open; precompressed copies are served with their
// Content-Encoding when the client accepts them.
//   node tests/web/serve.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import zlib from 'node:zlib';
import { serve } from '../../scripts/web-serve.mjs';

const site = fs.mkdtempSync(path.join(os.tmpdir(), 'nestwork_serve_'));
const outside = fs.mkdtempSync(path.join(os.tmpdir(), 'nestwork_serve_outside_'));
fs.chmodSync(site, 0o755);
fs.chmodSync(outside, 0o755);
const script = 'console.log("the game");\n'.repeat(200);
fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>nestwork</title>');
fs.writeFileSync(path.join(site, 'game.js'), script);
fs.writeFileSync(path.join(site, 'game.js.br'), zlib.brotliCompressSync(script));
fs.writeFileSync(path.join(site, 'game.js.gz'), zlib.gzipSync(script));
fs.writeFileSync(path.join(site, 'big.data'), Buffer.alloc(8 << 20, 7));
fs.writeFileSync(path.join(site, 'secret.json'), '{}');
fs.chmodSync(path.join(site, 'secret.json'), 0o000);
fs.writeFileSync(path.join(outside, 'passwords.txt'), 'not for visitors');
fs.symlinkSync(path.join(outside, 'passwords.txt'), path.join(site, 'out.txt'));
fs.symlinkSync(path.join(site, 'index.html'), path.join(site, 'home.html'));
execFileSync('mkfifo', [path.join(site, 'pipe.js')]);
// Root reads any file: the unreadable case needs an ordinary user.
if (process.getuid && process.getuid() === 0) {
  for (const folder of [site, outside]) fs.chownSync(folder, 65534, 65534);  // to be removed at the end
  process.setgid(65534);
  process.setuid(65534);
}

const server = await serve(site);
const port = server.address().port;

// One request over a raw socket (the path goes out exactly as written); resolves to
// { status, headers, body }.
function request(target, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    const chunks = [];
    socket.on('data', (d) => chunks.push(d));
    socket.on('error', reject);
    socket.on('end', () => {
      const all = Buffer.concat(chunks);
      const split = all.indexOf('\r\n\r\n');
      const head = all.subarray(0, split).toString('latin1').split('\r\n');
      const status = Number(head[0].split(' ')[1]);
      const fields = {};
      for (const line of head.slice(1)) {
        const at = line.indexOf(':');
        fields[line.slice(0, at).trim().toLowerCase()] = line.slice(at + 1).trim();
      }
      resolve({ status, headers: fields, body: all.subarray(split + 4) });
    });
    const extra = Object.entries(headers).map(([k, v]) => `${k}: ${v}\r\n`).join('');
    socket.write(`${method} ${target} HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n${extra}\r\n`);
  });
}

function openDescriptors() {
  return fs.readdirSync('/proc/self/fd').length;
}

test('bad paths, unreadable files, FIFOs and links out are refused and the server goes on', async () => {
  const cases = [
    ['/%00', 400],
    ['/game.js%00.html', 400],
    ['/%E0%A4%A', 400],
    ['/../../etc/passwd', 404],  // normalised inside the site: no such file there
    ['/secret.json', 403],
    ['/pipe.js', 404],
    ['/out.txt', 403],
    ['/missing.js', 404],
    ['/home.html', 200],  // a link inside the site is fine
    ['/', 200],
  ];
  for (const [target, status] of cases) {
    const got = await request(target);
    assert.equal(got.status, status, target);
    assert.ok(!got.body.toString().includes('not for visitors'), target);
  }
  assert.equal((await request('/', {}, 'POST')).status, 405);
  assert.equal((await request('/game.js')).body.toString(), script);
});

test('two hundred aborted downloads leave no descriptor open', async () => {
  const before = openDescriptors();
  for (let i = 0; i < 200; ++i) {
    await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1');
      socket.on('data', () => socket.destroy());
      socket.on('close', resolve);
      socket.on('error', resolve);
      socket.write('GET /big.data HTTP/1.1\r\nHost: localhost\r\n\r\n');
    });
  }
  await new Promise((r) => setTimeout(r, 300));
  assert.ok(openDescriptors() <= before + 5, `descriptors ${before} -> ${openDescriptors()}`);
  assert.equal((await request('/index.html')).status, 200);
});

test('precompressed copies are served with their encoding when accepted', async () => {
  const cases = [
    ['br, gzip', 'br', zlib.brotliCompressSync(script)],
    ['gzip, deflate', 'gzip', zlib.gzipSync(script)],
    ['br;q=0, gzip', 'gzip', zlib.gzipSync(script)],
    ['', undefined, Buffer.from(script)],
  ];
  for (const [accept, encoding, body] of cases) {
    const got = await request('/game.js', accept ? { 'Accept-Encoding': accept } : {});
    assert.equal(got.status, 200, accept);
    assert.equal(got.headers['content-encoding'], encoding, accept);
    assert.equal(got.headers['content-type'], 'text/javascript', accept);
    assert.equal(got.headers.vary, 'Accept-Encoding', accept);
    assert.equal(got.headers['content-length'], String(body.length), accept);
    assert.deepEqual(got.body, body, accept);
  }
  // A file without a compressed copy is sent as it is, whatever the client accepts.
  const page = await request('/index.html', { 'Accept-Encoding': 'br, gzip' });
  assert.equal(page.headers['content-encoding'], undefined);
});

test.after(() => {
  server.close();
  for (const folder of [site, outside]) fs.rmSync(folder, { recursive: true, force: true });
});
