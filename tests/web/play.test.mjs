#!/usr/bin/env node
// The browser test of the web build: headless Chromium (Debian's) driven by puppeteer-core, in
// phone viewports with touch. It plays level 1 of the served page by real touches (the tap that
// starts the run, the swipes of the cradles, the taps on the boxes, the drags of the products, the
// continue button) at a modern phone's shape (390 x 844 CSS pixels at 3 device pixels each),
// checks the win, takes screenshots, then reloads the page and checks that the level reached was
// kept (saved data in IndexedDB); it checks that the page is installable (its web app manifest,
// icons and portrait orientation, a service worker controlling it with the game's files cached).
// It plays level 1 again with the phone turned (844 x 390) and safe-area insets (a notch), and on a
// fresh profile a second visit with the server stopped: the page starts from its service worker
// and level 1 is won offline.
// Then the one-file page at 360 x 640. The page says which gesture plays on (nestwork_advice,
// app/web/PageAdvisor.h); the touches themselves are the browser's.
//
//     node tests/web/play.test.mjs build-web/site       (scripts/test runs it)
//
// Prints the first-frame time after navigation and the sizes; exits non-zero on a failure.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from '../../scripts/web-serve.mjs';

const site = path.resolve(process.argv[2] || 'build-web/site');
const shots = path.join(path.dirname(site), 'test-shots');
fs.mkdirSync(shots, { recursive: true });
const chromium = process.env.CHROMIUM || ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));
if (!chromium) throw new Error('no chromium found (install Debian\'s chromium or set CHROMIUM)');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function fail(message) {
  console.error('web test FAILED: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}

async function advice(page) {
  return JSON.parse(await page.evaluate(() =>
    typeof _nestwork_advice === 'function' ? UTF8ToString(_nestwork_advice()) : '{}'));
}

// One gesture of real touches at CSS pixels.
async function perform(page, gesture) {
  const t = page.touchscreen;
  const [from, to] = gesture.points;
  if (gesture.kind === 'tap') {
    await t.touchStart(from[0], from[1]);
    await sleep(60);
    await t.touchEnd();
  } else if (gesture.kind === 'swipe' || gesture.kind === 'drag') {
    const steps = gesture.kind === 'swipe' ? 5 : 24;
    await t.touchStart(from[0], from[1]);
    await sleep(gesture.kind === 'drag' ? 150 : 40);
    for (let k = 1; k <= steps; ++k) {
      await t.touchMove(from[0] + ((to[0] - from[0]) * k) / steps, from[1] + ((to[1] - from[1]) * k) / steps);
      await sleep(gesture.kind === 'drag' ? 40 : 20);
    }
    if (gesture.kind === 'drag') await sleep(250);
    await t.touchEnd();
  }
}

// Plays until the win panel of the level after `level` shows; returns the gestures made.
async function playLevel(page, level, name) {
  const counts = { tap: 0, swipe: 0, drag: 0 };
  const deadline = Date.now() + 150000;
  let shotHouse = false;
  while (Date.now() < deadline) {
    const a = await advice(page);
    // The win screen of this level (the level moves on only at "Next level"; the win itself is
    // saved at once, so a reload opens the next one).
    if (a.phase === 'won' && a.level >= level) return counts;
    if (a.phase === 'house' && !shotHouse) {
      shotHouse = true;
      await sleep(500);
      await page.screenshot({ path: path.join(shots, `${name}-house.png`) });
    }
    if (a.gesture && a.gesture.kind !== 'wait') {
      await perform(page, a.gesture);
      counts[a.gesture.kind] += 1;
      await sleep(a.gesture.kind === 'tap' ? 250 : 400);
    } else {
      await sleep(100);
    }
  }
  fail(`${name}: level ${level + 1} was not won in time (last advice: ${JSON.stringify(await advice(page))})`);
}

async function waitFor(page, predicate, what, ms = 30000) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    const a = await advice(page);
    if (predicate(a)) return a;
    await sleep(100);
  }
  fail(`timed out waiting for ${what}`);
}

// Opens the page and plays level 1 from a fresh start; screenshots <name>-start/-house/-won.png.
async function playFirstLevel(page, url, name, errors) {
  page.on('pageerror', (e) => errors.push(e.message));
  if (url) await page.goto(url);
  const first = await page.waitForFunction(() => window.nestworkFirstFrameMs, { timeout: 30000 });
  console.log(`${name}: first frame ${(await first.jsonValue()).toFixed(0)} ms after navigation`);
  const start = await waitFor(page, (a) => a.phase === 'start', 'the level-start screen');
  if (start.level !== 0) fail(`${name}: a fresh page should start at level 1, not ${start.level + 1}`);
  await sleep(1500);  // the curtain opens and the start screen fades in
  await page.screenshot({ path: path.join(shots, `${name}-start.png`) });
  const counts = await playLevel(page, 0, name);
  await sleep(600);
  await page.screenshot({ path: path.join(shots, `${name}-won.png`) });
  console.log(`${name}: level 1 won by touch (${counts.tap} taps, ${counts.swipe} swipes, ${counts.drag} drags)`);
}

// The page can be installed: a manifest with icons, portrait, standalone; a service worker that
// controls the page and holds every file of the game.
async function checkInstallable(page, name) {
  const found = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    if (!link) return { error: 'no manifest link' };
    const manifest = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of manifest.icons || []) {
      const r = await fetch(new URL(icon.src, link.href));
      icons.push({ sizes: icon.sizes, ok: r.ok, type: r.headers.get('content-type') });
    }
    const registration = await navigator.serviceWorker.ready;
    // The first visit's worker fills its cache while installing; it is active once that is done.
    const names = (await caches.keys()).filter((n) => n.startsWith('nestwork-'));
    const cached = names.length ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname) : [];
    return { manifest, icons, active: !!registration.active, scope: registration.scope, names, cached };
  });
  if (found.error) fail(`${name}: ${found.error}`);
  const m = found.manifest;
  if (m.orientation !== 'portrait' || m.display !== 'standalone' || !m.name || !m.start_url)
    fail(`${name}: the manifest is not an installable portrait app: ${JSON.stringify(m)}`);
  if (!found.icons.some((i) => i.sizes === '192x192' && i.ok) || !found.icons.some((i) => i.sizes === '512x512' && i.ok))
    fail(`${name}: the manifest's 192 and 512 pixel icons are not served: ${JSON.stringify(found.icons)}`);
  if (!found.active || found.names.length !== 1) fail(`${name}: no active service worker with one cache: ${JSON.stringify(found)}`);
  for (const file of ['/index.html', '/nestwork.js', '/nestwork.wasm', '/nestwork.data'])
    if (!found.cached.includes(file)) fail(`${name}: the service worker's cache lacks ${file}: ${found.cached.join(', ')}`);
  console.log(`${name}: installable (manifest, ${found.icons.length} icons, service worker at ${found.scope}, ` +
              `${found.cached.length} files cached in ${found.names[0]})`);
}

async function run(browserPage, url, name) {
  const page = browserPage;
  const errors = [];
  await playFirstLevel(page, url, name, errors);
  // Saved at the win: a reload shows level 2.
  await sleep(500);
  await page.reload();
  await page.waitForFunction(() => window.nestworkFirstFrameMs, { timeout: 30000 });
  const again = await waitFor(page, (a) => a.phase === 'start', 'the level-start screen after the reload');
  if (again.level !== 1) fail(`${name}: after a reload the level is ${again.level + 1}, not 2`);
  await sleep(1500);  // the curtain opens and the start screen fades in
  await page.screenshot({ path: path.join(shots, `${name}-reloaded.png`) });
  console.log(`${name}: after a reload the game shows level ${again.level + 1}`);
  if (errors.length) fail(`${name}: the page threw: ${errors.join('; ')}`);
}

let server = await serve(site, 0);
let base = `http://127.0.0.1:${server.address().port}/`;
function stopServer() {
  server.closeAllConnections?.();
  server.close();
}
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses to start as root otherwise
let browser;
// A browser on a profile of its own (no saved data, no service worker yet) with one page.
async function openPhone(viewport) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'nestwork-web-'));
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });
  const page = await browser.newPage();
  await page.setViewport({ ...viewport, isMobile: true, hasTouch: true });
  return { page, profile };
}
async function closePhone(profile) {
  await browser.close();
  browser = undefined;
  fs.rmSync(profile, { recursive: true, force: true });
}
const tallPhone = { width: 390, height: 844, deviceScaleFactor: 3 };
try {
  {
    const { page, profile } = await openPhone(tallPhone);
    await run(page, base + 'index.html', 'page');
    await checkInstallable(page, 'page');
    await closePhone(profile);
  }
  {
    // The phone turned: the game lays itself out for landscape and plays on, clear of a notch on
    // one side, the rounded corner on the other and the home indicator (the page's stand-ins for
    // env(safe-area-inset-*), which a desktop Chromium reports as 0).
    const { page, profile } = await openPhone({ width: 844, height: 390, deviceScaleFactor: 3 });
    const notch = [47, 47, 21, 0];  // left, right, bottom, top, CSS pixels
    await page.evaluateOnNewDocument((n) => {
      // On the page's own root element, once it is parsed (before the game's first frame).
      document.addEventListener('DOMContentLoaded', () => {
        const root = document.documentElement.style;
        ['left', 'right', 'bottom', 'top'].forEach((side, i) => root.setProperty(`--nestwork-inset-${side}`, `${n[i]}px`));
      });
    }, notch);
    const errors = [];
    await page.goto(base + 'index.html');
    await page.waitForFunction(() => window.nestworkFirstFrameMs, { timeout: 30000 });
    const seen = (await waitFor(page, (a) => a.phase === 'start', 'the level-start screen')).insets;
    if (JSON.stringify(seen) !== JSON.stringify(notch))
      fail(`landscape: the engine has the safe-area insets ${JSON.stringify(seen)}, not the page's ${JSON.stringify(notch)}`);
    console.log(`landscape: the engine keeps clear of the page's safe-area insets ${JSON.stringify(seen)} (CSS px)`);
    await playFirstLevel(page, null, 'landscape', errors);
    if (errors.length) fail(`landscape: the page threw: ${errors.join('; ')}`);
    await closePhone(profile);
  }
  {
    // A first visit installs the service worker; the second, with the server gone, runs from it.
    const { page, profile } = await openPhone(tallPhone);
    await page.goto(base + 'index.html');
    await page.waitForFunction(() => window.nestworkFirstFrameMs, { timeout: 30000 });
    await checkInstallable(page, 'offline');
    stopServer();
    const gone = await fetch(base + 'index.html').then(() => false, () => true);
    if (!gone) fail('offline: the server still answers after it was stopped');
    await page.reload();
    const errors = [];
    await playFirstLevel(page, null, 'offline', errors);
    if (errors.length) fail(`offline: the page threw: ${errors.join('; ')}`);
    console.log('offline: the second visit started and won level 1 with the server stopped');
    await closePhone(profile);
    server = await serve(site, 0);
    base = `http://127.0.0.1:${server.address().port}/`;
  }
  {
    const { page, profile } = await openPhone({ width: 360, height: 640, deviceScaleFactor: 2 });
    await run(page, base + 'nestwork.html', 'one-file');
    await closePhone(profile);
  }
  console.log(`web test passed (screenshots in ${shots})`);
} catch (e) {
  if (!process.exitCode) console.error('web test FAILED: ' + e.message);
  process.exitCode = 1;
} finally {
  if (browser) await browser.close();
  stopServer();
}
