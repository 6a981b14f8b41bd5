#!/usr/bin/env node
// Assembles the browser build's site from the programs in <build>/app (scripts/web runs it):
//   <build>/site/index.html, nestwork.js, nestwork.wasm, nestwork.data   the served folder
//   <build>/site/manifest.json, icons/, sw.js                            installing it, offline play
//   <build>/site/nestwork.html                                          one self-contained file
// The one-file page holds everything the served folder does, packed into the page: the form
// playable advertisements take (at most 5 MB). Prints the sizes, raw and gzipped.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const build = path.resolve(process.argv[2] || 'build-web');
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const app = path.join(build, 'app');
const site = path.join(build, 'site');
fs.mkdirSync(site, { recursive: true });

const page = fs.readFileSync(path.join(root, 'app/web/index.html'), 'utf8');
for (const name of ['nestwork.js', 'nestwork.wasm', 'nestwork.data'])
  fs.copyFileSync(path.join(app, name), path.join(site, name));
fs.writeFileSync(path.join(site, 'index.html'), page);

// Installing the page: the manifest, its icons and the service worker that keeps the game for
// offline play. The worker's version is a digest of every file it keeps, so each new build is a
// new worker (and the browser updates to it).
fs.copyFileSync(path.join(root, 'app/web/manifest.json'), path.join(site, 'manifest.json'));
fs.mkdirSync(path.join(site, 'icons'), { recursive: true });
const icons = fs.readdirSync(path.join(root, 'app/web/icons')).filter((n) => n.endsWith('.png')).sort();
for (const name of icons) fs.copyFileSync(path.join(root, 'app/web/icons', name), path.join(site, 'icons', name));
const kept = ['./', 'index.html', 'nestwork.js', 'nestwork.wasm', 'nestwork.data', 'manifest.json',
              ...icons.map((n) => 'icons/' + n)];
const digest = crypto.createHash('sha256');
for (const name of kept.slice(1)) digest.update(name).update(fs.readFileSync(path.join(site, name)));
const worker = fs.readFileSync(path.join(root, 'app/web/sw.js'), 'utf8')
  .replace("'__NESTWORK_VERSION__'", () => JSON.stringify(digest.digest('hex').slice(0, 16)))
  .replace('__NESTWORK_FILES__', () => JSON.stringify(kept));
fs.writeFileSync(path.join(site, 'sw.js'), worker);

// The one-file page: the program, its wasm and its files, each gzipped and written as base64
// into the page; a small loader unpacks them with the browser's DecompressionStream, hands the
// wasm and the files to the program (Module.wasmBinary, Module.getPreloadedPackage) and runs it.
const packed = (name) => zlib.gzipSync(fs.readFileSync(path.join(app, name)), { level: 9 }).toString('base64');
const blob = (id, name) => `<script type="application/octet-stream" id="${id}">${packed(name)}</script>`;
const loader = `<script>
(async function () {
  async function unpack(id) {
    const text = document.getElementById(id).textContent;
    const bytes = Uint8Array.from(atob(text), function (c) { return c.charCodeAt(0); });
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }
  const [program, wasm, files] = await Promise.all([unpack('nestwork-js'), unpack('nestwork-wasm'), unpack('nestwork-data')]);
  Module.wasmBinary = wasm;
  Module.getPreloadedPackage = function () { return files.buffer; };
  const script = document.createElement('script');
  script.textContent = new TextDecoder().decode(program);
  document.body.appendChild(script);
})();
</script>`;
const marker = /<!--nestwork-script-->[\s\S]*?<!--\/nestwork-script-->/;
if (!marker.test(page)) throw new Error('app/web/index.html has no <!--nestwork-script--> block');
const inline = [blob('nestwork-js', 'nestwork.js'), blob('nestwork-wasm', 'nestwork.wasm'),
                blob('nestwork-data', 'nestwork.data'), loader].join('\n');
// A function as the replacement, so that '$' sequences are kept as they are.
// The one-file page is opened as a file or inside an advertisement: no manifest, no worker.
const single = page.replace(marker, () => inline).replace(/<!--nestwork-install-->[\s\S]*?<!--\/nestwork-install-->/, '');
fs.writeFileSync(path.join(site, 'nestwork.html'), single);

// Every served file also precompressed, so the server sends the smallest encoding the browser
// accepts (Content-Encoding br or gzip) without compressing on each request.
const precompressed = (name) => !name.endsWith('.gz') && !name.endsWith('.br');
for (const name of fs.readdirSync(site).filter(precompressed)) {
  const file = path.join(site, name);
  if (!fs.statSync(file).isFile()) continue;
  const data = fs.readFileSync(file);
  fs.writeFileSync(file + '.gz', zlib.gzipSync(data, { level: 9 }));
  fs.writeFileSync(file + '.br', zlib.brotliCompressSync(data, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
      [zlib.constants.BROTLI_PARAM_MODE]: /\.(html|js|json|css|webmanifest)$/.test(name)
        ? zlib.constants.BROTLI_MODE_TEXT : zlib.constants.BROTLI_MODE_GENERIC,
    },
  }));
}

const size = (bytes) => (bytes / (1024 * 1024)).toFixed(2) + ' MB';
const sizeOf = (name) => (fs.existsSync(path.join(site, name)) ? fs.statSync(path.join(site, name)).size : 0);
for (const name of fs.readdirSync(site).filter(precompressed).sort()) {
  console.log(`${name.padEnd(22)} ${size(sizeOf(name)).padStart(9)}  (gzip ${size(sizeOf(name + '.gz'))}, brotli ${size(sizeOf(name + '.br'))})`);
}
// A first visit of the served page fetches the page, the program, its wasm and its files.
const firstVisit = ['index.html', 'nestwork.js', 'nestwork.wasm', 'nestwork.data'];
const wire = (suffix) => firstVisit.reduce((sum, name) => sum + sizeOf(name + suffix), 0);
console.log(`first visit on the wire: ${size(wire(''))} raw, ${size(wire('.gz'))} gzip, ${size(wire('.br'))} brotli`);
