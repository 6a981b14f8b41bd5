import puppeteer from 'puppeteer-core';
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--disable-background-networking','--disable-component-update','--disable-sync','--no-first-run']});
const page = await browser.newPage();
page.on('console', m => console.log('console:', m.text()));
page.on('pageerror', e => console.log('pageerror:', e.message));
await page.setViewport({width: 360, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 2});
const t0 = Date.now();
await page.goto('http://127.0.0.1:8765/' + (process.argv[2] || 'index.html'));
await new Promise(r => setTimeout(r, 6000));
console.log('first frame ms', await page.evaluate(() => window.nestworkFirstFrameMs));
await page.screenshot({path: '/tmp/web1.png'});
await browser.close();
