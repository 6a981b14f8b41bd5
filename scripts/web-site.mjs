#!/usr/bin/env node
// Assembles the browser build's site from the programs in <build>/app (scripts/web runs it):
//   <build>/site/index.html, nestwork.js, nestwork.wasm, nestwork.data   the served folder
//   <build>/site/nestwork.html                                          one self-contained file
// The one-file page is index.html with the single-file program (wasm and assets inside) in
// place of the script tag: the form playable advertisements take (at most 5 MB). Prints the
// sizes, raw and gzipped.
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

const program = fs.readFileSync(path.join(app, 'nestwork_single.js'), 'utf8');
const marker = /<!--nestwork-script-->[\s\S]*?<!--\/nestwork-script-->/;
if (!marker.test(page)) throw new Error('app/web/index.html has no <!--nestwork-script--> block');
// A function as the replacement, so that '$' sequences in the program are kept as they are;
// '</script' inside the program would end the tag early.
const inline = '<script>' + program.replace(/<\/script/gi, '<\\/script') + '</script>';
const single = page.replace(marker, () => inline);
fs.writeFileSync(path.join(site, 'nestwork.html'), single);

const size = (bytes) => (bytes / (1024 * 1024)).toFixed(2) + ' MB';
for (const name of ['index.html', 'nestwork.js', 'nestwork.wasm', 'nestwork.data', 'nestwork.html']) {
  const data = fs.readFileSync(path.join(site, name));
  console.log(`${name.padEnd(14)} ${size(data.length).padStart(9)}  (gzip ${size(zlib.gzipSync(data, { level: 9 }).length)})`);
}
