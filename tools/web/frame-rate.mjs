// The browser build's frame rate as a phone sees it: headless Chromium at 800x480 with a device
// pixel ratio of 2, the demo (?demo) playing Level 1 with the quality left automatic; counts the
// page's animation frames and the game's frames over `seconds` once the level is in play, and
// prints the canvas's drawing size and the console's quality line (what automatic picked).
//
//   node tools/web/frame-rate.mjs <build/web> <node_modules folder> [seconds]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { serveFolder } from './serve.mjs';

const [buildDir, modules, seconds = '10'] = process.argv.slice(2);
const require = createRequire(path.resolve(modules) + path.sep);
const puppeteer = require('puppeteer-core');
const chromium = ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find((p) => fs.existsSync(p));

const server = await serveFolder(buildDir);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ironshift-chromium-'));
const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--disable-background-networking', '--disable-component-update', '--no-first-run', '--mute-audio'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: chromium, headless: true, userDataDir: profile, args,
  defaultViewport: { width: 800, height: 480, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
});
try {
  const page = (await browser.pages())[0] || (await browser.newPage());
  const quality = [];
  page.on('console', (msg) => { if (/quality:/.test(msg.text())) quality.push(msg.text()); });
  await page.goto(`http://127.0.0.1:${server.address().port}/?demo`, { waitUntil: 'load', timeout: 180_000 });
  const probe = (fn) => page.evaluate((f) => {
    const m = window.ironshiftPage && window.ironshiftPage.module;
    if (!m || window.ironshiftPage.state !== 'running') return null;
    return m.ccall(f, f === 'ironshift_probe_frames' ? 'number' : 'string', [], []);
  }, fn);
  const until = performance.now() + 300_000;
  while ((await probe('ironshift_probe_scene')) !== 'The City 1') {
    if (performance.now() > until) throw new Error('the level did not start');
    await new Promise((r) => setTimeout(r, 200));
  }
  await new Promise((r) => setTimeout(r, 3000));  // past the level's first frames
  const framesBefore = await probe('ironshift_probe_frames');
  const shown = await page.evaluate((ms) => new Promise((done) => {
    let n = 0;
    const end = performance.now() + ms;
    const tick = (t) => { if (t < end) { ++n; requestAnimationFrame(tick); } else done(n); };
    requestAnimationFrame(tick);
  }), Number(seconds) * 1000);
  const frames = (await probe('ironshift_probe_frames')) - framesBefore;
  const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
  console.log(`frame-rate: ${(shown / Number(seconds)).toFixed(1)} animation frames a second, ${(frames / Number(seconds)).toFixed(1)} game frames a second over ${seconds} s`);
  console.log(`frame-rate: the canvas draws ${canvas[0]}x${canvas[1]} pixels`);
  for (const line of quality) console.log(`frame-rate: ${line}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
