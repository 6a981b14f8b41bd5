#!/usr/bin/env node
// The browser build's first frame against a bare WebGL2 page, in Debian's headless Chromium
// (puppeteer-core), in one run: a benchmark, not a test (it prints figures and judges nothing).
//
//     node tests/web/first-frame.bench.mjs [build-web/site] [rounds]
//
// Rows (each page loaded `rounds` times, in turn, each load in a fresh browser context: no HTTP
// cache, no service worker), the time from navigation to the page's first presented frame
// (window.nestworkFirstFrameMs, as app/web/index.html reports it; the bare page reports its
// first cleared frame the same way):
//   bare      a page that makes a WebGL2 context, clears it and presents one frame
//   page      the served game (index.html, nestwork.js, .wasm, .data), sent with brotli
//   one-file  the one self-contained file (nestwork.html)
// each with min, median and max, and page/bare and one-file/bare as the median of the ratios of
// each round (the loads of one round run back to back, so a ratio holds when the machine's
// speed drifts).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from '../../scripts/web-serve.mjs';

const site = path.resolve(process.argv[2] || 'build-web/site');
const rounds = Number(process.argv[3] || 7);
if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no built site in ${site} (scripts/web --build-only)`);
const chromium = process.env.CHROMIUM || ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));
if (!chromium) throw new Error('no chromium found (install Debian\'s chromium or set CHROMIUM)');

// The bare page: served by the same server code from a folder of its own.
const bareFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'nestwork-bare-page-'));
fs.writeFileSync(path.join(bareFolder, 'bare.html'), `<!doctype html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; } canvas { display: block; width: 100vw; height: 100vh; }</style>
</head><body><canvas id="canvas"></canvas><script>
  var canvas = document.getElementById('canvas');
  canvas.width = canvas.clientWidth * devicePixelRatio;
  canvas.height = canvas.clientHeight * devicePixelRatio;
  var gl = canvas.getContext('webgl2');
  gl.clearColor(0.19, 0.3, 0.47, 1);
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  requestAnimationFrame(function () { window.nestworkFirstFrameMs = performance.now(); });
</script></body></html>
`);

const game = await serve(site, 0);
const bare = await serve(bareFolder, 0);
const gameBase = `http://127.0.0.1:${game.address().port}/`;
const pages = [
  { name: 'bare', url: `http://127.0.0.1:${bare.address().port}/bare.html` },
  { name: 'page', url: gameBase + 'index.html' },
  { name: 'one-file', url: gameBase + 'nestwork.html' },
];
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'nestwork-bench-'));
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });

async function firstFrame(url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.goto(url);
    const ms = await page.waitForFunction(() => window.nestworkFirstFrameMs, { timeout: 60000 });
    return await ms.jsonValue();
  } finally {
    await context.close();
  }
}

const times = Object.fromEntries(pages.map((p) => [p.name, []]));
const ratios = { page: [], 'one-file': [] };
try {
  await firstFrame(pages[0].url);  // warm-up: the browser's own first context and GPU process
  for (let round = 0; round < rounds; ++round) {
    const got = {};
    // Each round in another order, so no page always follows the same one.
    for (let i = 0; i < pages.length; ++i) {
      const p = pages[(i + round) % pages.length];
      got[p.name] = await firstFrame(p.url);
      times[p.name].push(got[p.name]);
    }
    ratios.page.push(got.page / got.bare);
    ratios['one-file'].push(got['one-file'] / got.bare);
  }
} finally {
  await browser.close();
  game.close();
  bare.close();
  fs.rmSync(profile, { recursive: true, force: true });
  fs.rmSync(bareFolder, { recursive: true, force: true });
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
console.log(`first frame after navigation, ${rounds} rounds, headless Chromium (${path.basename(chromium)}), 390x844 at 3x`);
for (const p of pages) {
  const t = times[p.name];
  console.log(`${p.name.padEnd(9)} min ${Math.min(...t).toFixed(0).padStart(5)} ms  median ${median(t).toFixed(0).padStart(5)} ms  max ${Math.max(...t).toFixed(0).padStart(5)} ms`);
}
for (const [name, r] of Object.entries(ratios))
  console.log(`${name}/bare  median ${median(r).toFixed(2)}x  (min ${Math.min(...r).toFixed(2)}, max ${Math.max(...r).toFixed(2)})`);
