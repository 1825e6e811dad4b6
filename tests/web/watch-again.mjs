// "Watch again" in the browser build, played in headless Chromium through puppeteer-core: Level 1
// won by keys, a tap on Watch again, the picture moving through the replay, a tap to end it and
// the success dialog back as it was.
//
//   node tests/web/watch-again.mjs build/web/site build/web-test/node_modules [SCREENSHOT_DIR]
//
// make web-test runs it after play.mjs, with the modules it installed.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { serveFolder } from '../../tools/web/serve.mjs';

const [siteDir, modules, shotDir = path.join(os.tmpdir(), 'ironshift-watch-again')] = process.argv.slice(2);
const require = createRequire(path.resolve(modules) + path.sep);
const puppeteer = require('puppeteer-core');
const chromium = ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find((p) => fs.existsSync(p));
const kLoadTimeout = 180_000, kStepTimeout = 120_000;
const log = (text) => console.log(`watch-again: ${text}`);
const fail = (why) => { throw new Error(why); };

async function main() {
  fs.mkdirSync(shotDir, { recursive: true });
  const server = await serveFolder(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ironshift-chromium-'));
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--no-default-browser-check', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile, args,
    defaultViewport: { width: 800, height: 480, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true },
  });
  try {
    const page = (await browser.pages())[0] || (await browser.newPage());
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    const cdp = await page.createCDPSession();
    const probe = (fn, ...a) => page.evaluate((f, argv) => {
      const m = window.ironshiftPage && window.ironshiftPage.module;
      if (!m || window.ironshiftPage.state !== 'running') return null;
      return m.ccall(f, /frames|setting/.test(f) ? 'number' : 'string', argv.map(() => 'string'), argv);
    }, fn, a);
    const scene = () => probe('ironshift_probe_scene');
    const rect = async (p) => {
      const r = await probe('ironshift_probe_rect', p);
      if (!r) return null;
      const [x, y, w, h] = r.split(' ').map(Number);
      return { cx: x + w / 2, cy: y + h / 2 };
    };
    const waitFor = async (what, check, timeout = kStepTimeout) => {
      const until = performance.now() + timeout;
      for (;;) {
        const value = await check();
        if (value) return value;
        if (performance.now() > until) fail(`timed out waiting for ${what}`);
        await new Promise((r) => setTimeout(r, 100));
      }
    };
    const frames = async () => (await probe('ironshift_probe_frames')) ?? -1;
    const waitFrames = async (n) => {
      const from = await frames();
      await waitFor(`${n} frames`, async () => (await frames()) >= from + n);
    };
    const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    const tapAt = async (r) => {
      await touch('touchStart', [{ x: r.cx, y: r.cy, id: 1 }]);
      await waitFrames(3);
      await touch('touchEnd', []);
      await waitFrames(2);
    };
    const tap = async (p) => tapAt(await waitFor(`${p} on screen`, () => rect(p)));
    const closeAd = async () => { if (await rect('/HouseAd Interstitial/Close')) await tap('/HouseAd Interstitial/Close'); };
    const shot = async (name) => page.screenshot({ path: path.join(shotDir, name), type: 'png' });
    const differing = (a, b) => { let n = 0; for (let i = 0; i < Math.min(a.length, b.length); i += 97) if (a[i] !== b[i]) ++n; return n; };

    await page.goto(url, { waitUntil: 'load', timeout: kLoadTimeout });
    await page.waitForFunction(() => window.ironshiftPage && window.ironshiftPage.state === 'running', { timeout: kLoadTimeout });
    await waitFor('the main menu', async () => (await scene()) === 'MainMenu3', kLoadTimeout);
    await tap('/Canvas/play');
    await waitFor('the modes', async () => (await scene()) === 'ModeSelection');
    await waitFrames(2);
    await closeAd();
    await tap('/Canvas/Modes/Mode1');
    await waitFor('the missions', async () => (await scene()) === 'LevelSelection');
    await waitFrames(2);
    await closeAd();
    await tap('/Canvas/scroll/Mission1');
    await waitFor('the levels', async () => (await scene()) === 'MissionOneLevels');
    await waitFrames(2);
    await closeAd();
    await tap('/Canvas/Levels/Level1');
    await waitFor('the level', async () => (await scene()) === 'The City 1');
    await tap('/Canvas/DialogMission/StartButton');
    log('Level 1 started');
    // A rocket a second down the street wins it.
    await waitFor('the success dialog', async () => {
      if (await rect('/Canvas/success/WatchAgainButton')) return true;
      await page.keyboard.press('Space');
      await waitFrames(60);
      return false;
    }, 600_000);
    await waitFrames(5);
    await closeAd();
    await waitFrames(5);
    const dialog = await shot('dialog.png');
    log('Level 1 won; tapping Watch again');
    await tap('/Canvas/success/WatchAgainButton');
    await waitFrames(120);
    const replayA = await shot('replay-a.png');
    await waitFrames(120);
    const replayB = await shot('replay-b.png');
    if (differing(dialog, replayA) < 200) fail('Watch again showed nothing new: the replay looks like the dialog');
    if (differing(replayA, replayB) < 200) fail('the replay did not move in two seconds');
    if (await scene() !== 'The City 1') fail('the replay left the level scene');
    log('the replay plays; a tap ends it');
    // Anywhere away from the dialog's buttons: the tap ends the replay and presses nothing.
    await tapAt({ cx: 60, cy: 400 });
    await waitFrames(10);
    await closeAd();
    const back = await shot('dialog-back.png');
    if (!(await rect('/Canvas/success/WatchAgainButton'))) fail('the success dialog did not come back');
    if (await scene() !== 'The City 1') fail('the tap that ended the replay reached the level');
    log(`the dialog is back (${differing(dialog, back)} sampled bytes differ from before, the focus ring hidden by the tap)`);
    if (errors.length > 0) fail(`the page reported errors:\n  ${errors.join('\n  ')}`);
    log(`passed; screenshots in ${shotDir}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`watch-again: FAILED: ${e.message}`);
  process.exit(1);
});
