#!/usr/bin/env node
// The browser test of the web build: headless Chromium (Debian's) driven by puppeteer-core, in a
// portrait phone viewport with touch. It plays level 1 of the served page by real touches (the
// tap that starts the run, the swipes of the cradles, the taps on the boxes, the drags of the
// products, the continue button), checks the win, takes screenshots, then reloads the page and
// checks that the level reached was kept (saved data in IndexedDB). It does the same on the
// one-file page. The page says which gesture plays on (nestwork_advice, app/web/PageAdvisor.h);
// the touches themselves are the browser's.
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
    if (a.phase === 'won' && a.level === level + 1) return counts;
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

async function run(browserPage, url, name) {
  const page = browserPage;
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  const first = await page.waitForFunction(() => window.nestworkFirstFrameMs, { timeout: 30000 });
  console.log(`${name}: first frame ${(await first.jsonValue()).toFixed(0)} ms after navigation`);
  const start = await waitFor(page, (a) => a.phase === 'start', 'the level-start screen');
  if (start.level !== 0) fail(`${name}: a fresh page should start at level 1, not ${start.level + 1}`);
  await page.screenshot({ path: path.join(shots, `${name}-start.png`) });
  const counts = await playLevel(page, 0, name);
  await page.screenshot({ path: path.join(shots, `${name}-won.png`) });
  console.log(`${name}: level 1 won by touch (${counts.tap} taps, ${counts.swipe} swipes, ${counts.drag} drags)`);
  // Saved at the win: a reload shows level 2.
  await sleep(500);
  await page.reload();
  await page.waitForFunction(() => window.nestworkFirstFrameMs, { timeout: 30000 });
  const again = await waitFor(page, (a) => a.phase === 'start', 'the level-start screen after the reload');
  if (again.level !== 1) fail(`${name}: after a reload the level is ${again.level + 1}, not 2`);
  await page.screenshot({ path: path.join(shots, `${name}-reloaded.png`) });
  console.log(`${name}: after a reload the game shows level ${again.level + 1}`);
  if (errors.length) fail(`${name}: the page threw: ${errors.join('; ')}`);
}

const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses to start as root otherwise
let browser;
try {
  for (const [file, name] of [['index.html', 'page'], ['nestwork.html', 'one-file']]) {
    // A browser profile of its own for each page: each starts with no saved data.
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'nestwork-web-'));
    browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });
    const page = await browser.newPage();
    await page.setViewport({ width: 360, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await run(page, base + file, name);
    await browser.close();
    browser = undefined;
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`web test passed (screenshots in ${shots})`);
} catch (e) {
  if (!process.exitCode) console.error('web test FAILED: ' + e.message);
  process.exitCode = 1;
} finally {
  if (browser) await browser.close();
  server.close();
}
