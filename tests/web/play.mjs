// The browser build played in headless Chromium, by touch, as a phone would (make web-test):
// the page loads (its bar counting the wasm and the assets), the main menu draws, a second tab
// on the same save is turned away, a browser without WebGL2 is told so, taps go through Play, a
// mode, Mission One, Level 1 and Start, a held stick and Fire play a moment, the demo (?demo)
// wins Level 1, and after a reload Level 2 is open. Any WebGL error or warning on the console
// fails the run.
//
//   node tests/web/play.mjs <build/web/site> <node_modules folder> [screenshot folder]
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { serveFolder } from '../../tools/web/serve.mjs';
import { pageProbe } from './page-probe.mjs';

const [siteDir, modules, shotDir = path.join(os.tmpdir(), 'ironshift-web-test')] = process.argv.slice(2);
const require = createRequire(path.resolve(modules) + path.sep);
const puppeteer = require('puppeteer-core');

const chromium = ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find((p) => fs.existsSync(p));
// Generous: SwiftShader draws every frame on the CPU, and CI may give this two cores.
const kLoadTimeout = 180_000, kStepTimeout = 120_000, kDemoTimeout = 600_000;

const glProblems = [];
// Console errors, uncaught exceptions and failed requests (a 404 included) of every page.
const pageProblems = [];
const log = (text) => console.log(`web-test: ${text}`);

// The RGBA pixels of a PNG as Chromium writes it (8 bits, RGB or RGBA, not interlaced).
function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos), type = buffer.toString('ascii', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') data.push(body);
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data)), stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[y * stride + x - channels] : 0, b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels: out };
}

// How many distinct colours (quantised) the picture has: a blank or one-colour page has one.
function colourCount(png) {
  const seen = new Set();
  const { pixels, channels } = png;
  for (let i = 0; i < pixels.length; i += channels * 7) seen.add((pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | pixels[i + 2] >> 4);
  return seen.size;
}

function fail(message) {
  throw new Error(message);
}

async function main() {
  fs.mkdirSync(shotDir, { recursive: true });
  let server = await serveFolder(siteDir);
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/`;
  // The page's own folder alone is served, not the build around it.
  for (const name of ['CMakeCache.txt', 'build.ninja', '%2e%2e/CMakeCache.txt']) {
    const response = await fetch(url + name);
    if (response.status !== 404) fail(`${name} from the page's server: HTTP ${response.status}`);
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ironshift-chromium-'));
  const temporary = [profile];
  const args = [
    // WebGL2 without a GPU: ANGLE over SwiftShader.
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--no-default-browser-check', '--disable-features=Translate', '--mute-audio',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile, args,
    defaultViewport: { width: 800, height: 480, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
  });
  try {
    const consoleLog = fs.createWriteStream(path.join(shotDir, 'console.log'));
    const levels = new Map();  // the console's level of each line seen, by text
    const watch = (tab, name) => {
      tab.on('console', (msg) => {
        const text = msg.text();
        consoleLog.write(`${name} ${msg.type()}: ${text}\n`);
        if (!levels.has(text)) levels.set(text, msg.type());
        if (/WebGL|GL_INVALID|GL_OUT_OF|GL ERROR|texture format and sampler/i.test(text) && msg.type() !== 'log') glProblems.push(text);
        if (msg.type() === 'error') {
          const where = msg.location() && msg.location().url ? ` (${msg.location().url})` : '';
          pageProblems.push(`${name}: console error: ${text}${where}`);
        }
      });
      tab.on('pageerror', (e) => pageProblems.push(`${name}: page error: ${e.message}`));
      tab.on('response', (r) => { if (r.status() >= 400) pageProblems.push(`${name}: HTTP ${r.status()} for ${r.url()}`); });
      // A reload cuts off what the page had in flight (aborted); anything else is a failure.
      tab.on('requestfailed', (r) => {
        const why = r.failure() ? r.failure().errorText : '';
        if (why !== 'net::ERR_ABORTED') pageProblems.push(`${name}: request failed (${why}): ${r.url()}`);
      });
    };
    const page = (await browser.pages())[0] || (await browser.newPage());
    watch(page, 'page');
    const wasmFetches = [];
    page.on('request', (r) => { if (/\/ironshift\.wasm$/.test(r.url())) wasmFetches.push(r.url()); });
    // How the server sent the downloads (precompressed where the browser takes it).
    const encodings = {};
    page.on('response', (r) => {
      const m = /\/(ironshift\.(?:wasm|data|js))$/.exec(r.url());
      if (m && !r.fromServiceWorker()) encodings[m[1]] = r.headers()['content-encoding'] || 'identity';
    });
    const cdp = await page.createCDPSession();
    const { probe, scene, rect, waitFor, frames, waitFrames, waitScene, touch } =
      pageProbe(page, cdp, { fail, stepTimeout: kStepTimeout });
    const tap = async (p) => {
      const r = await waitFor(`${p} on screen`, () => rect(p));
      await touch('touchStart', [{ x: r.cx, y: r.cy, id: 1 }]);
      await waitFrames(3);
      await touch('touchEnd', []);
      await waitFrames(2);
    };
    const closeAd = async () => {
      if (await rect('/HouseAd Interstitial/Close')) await tap('/HouseAd Interstitial/Close');
    };
    const load = async (query) => {
      await page.goto(url + query, { waitUntil: 'load', timeout: kLoadTimeout });
      await page.waitForFunction(() => window.ironshiftPage && ['running', 'failed', 'in-use', 'no-webgl2'].includes(window.ironshiftPage.state),
                                 { timeout: kLoadTimeout });
      const state = await page.evaluate(() => window.ironshiftPage.state);
      if (state !== 'running') fail(`the page did not start the game (${state})`);
    };
    const screenshot = async (name) => {
      const png = await page.screenshot({ path: path.join(shotDir, name), type: 'png' });
      return decodePng(Buffer.from(png));
    };
    // The pictures a phone player sees, also at one image pixel per CSS pixel (small enough to
    // keep with the docs), into the folder's phone/.
    fs.mkdirSync(path.join(shotDir, 'phone'), { recursive: true });
    const phoneShot = async (name) => {
      const [width, height, ratio] = await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]);
      await page.screenshot({ path: path.join(shotDir, 'phone', name), type: 'png', clip: { x: 0, y: 0, width, height, scale: 1 / ratio } });
    };
    const toLevelList = async () => {
      await waitScene('MainMenu3', kLoadTimeout);
      await tap('/Canvas/play');
      await waitScene('ModeSelection');
      await waitFrames(2);
      await closeAd();
      await tap('/Canvas/Modes/Mode1');
      await waitScene('LevelSelection');
      await waitFrames(2);
      await closeAd();
      await tap('/Canvas/scroll/Mission1');
      await waitScene('MissionOneLevels');
      await waitFrames(2);
      await closeAd();
    };

    // 1. The page loads and the main menu draws.
    const started = performance.now();
    await load('');
    await waitScene('MainMenu3', kLoadTimeout);
    log(`main menu after ${Math.round(performance.now() - started)} ms`);
    const menu = await waitFor('a main menu that is not blank', async () => {
      const shot = await screenshot('main-menu.png');
      return colourCount(shot) >= 12 ? shot : null;
    });
    if (menu.width !== 1600 || menu.height !== 960) fail(`the page drew ${menu.width}x${menu.height}, not 1600x960`);
    await phoneShot('main-menu.png');
    const drawn = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    // With the quality automatic, a machine that holds only Low draws a 1280x720 window's pixels.
    const lowOnly = [...levels.keys()].some((t) => /automatic picks Low/.test(t));
    const want = lowOnly ? [1239, 743] : [1600, 960];
    if (drawn[0] !== want[0] || drawn[1] !== want[1]) fail(`the canvas draws ${drawn.join('x')} pixels, not ${want.join('x')}`);

    // The bar counted both downloads in full, the wasm fetched once (by the page, not twice).
    const downloads = await page.evaluate(() => window.ironshiftPage.downloads);
    const sizeOf = (name) => fs.statSync(path.join(siteDir, name)).size;
    for (const [what, file] of [['wasm', 'ironshift.wasm'], ['data', 'ironshift.data']]) {
      const d = downloads[what];
      if (d.loaded !== sizeOf(file) || d.total !== sizeOf(file)) fail(`the loading bar counted ${what} ${d.loaded}/${d.total} bytes, not ${sizeOf(file)}`);
    }
    if (wasmFetches.length !== 1) fail(`the wasm was fetched ${wasmFetches.length} times`);
    log(`downloads sent as ${Object.entries(encodings).map(([f, e]) => `${f} ${e}`).join(', ')}; the bar counted ${downloads.wasm.loaded + downloads.data.loaded} bytes`);
    if (pageProblems.length > 0) fail(`the page reported problems:\n  ${pageProblems.join('\n  ')}`);
    // The page's own icons, and the log's lines at their own levels: ordinary ones at the console's
    // log level, error lines at its error level.
    const icons = await page.evaluate(() => [...document.querySelectorAll('link[rel~="icon"], link[rel="apple-touch-icon"]')].map((l) => l.href));
    for (const [file, size] of [['favicon.ico', 0], ['icon-192.png', 192], ['icon-512.png', 512], ['apple-touch-icon.png', 180]]) {
      const bytes = fs.readFileSync(path.join(siteDir, file));
      if (size && (bytes.readUInt32BE(16) !== size || bytes.readUInt32BE(20) !== size)) fail(`${file} is not ${size}x${size}`);
      if (file !== 'icon-512.png' && !icons.some((href) => href.endsWith('/' + file))) fail(`the page does not link ${file}`);
    }
    const playing = [...levels.entries()].find(([text]) => text.startsWith('Playing in the browser:'));
    if (!playing || playing[1] !== 'log') fail(`the log's "Playing in the browser" line reached the console as ${playing ? playing[1] : 'nothing'}`);
    const routed = await page.evaluate(() => ['error: x', 'ironshift: x', 'warning: x', 'Loading scene x'].map((t) => window.ironshiftPage.consoleLevel(t)));
    if (routed.join() !== 'error,error,warn,log') fail(`standard error's lines go to the console as ${routed.join()}`);
    const warned = [...levels.values()].filter((level) => level === 'warning').length;
    log(`icons linked; console: ${[...levels.values()].filter((l) => l === 'log').length} lines at log level, ${warned} warnings`);
    const heldBy = await page.evaluate(() => window.ironshiftPage.saveHeldBy);
    if (heldBy !== 'web-locks') fail(`the first tab holds the save by ${heldBy}, not the Web Locks API`);

    // A second tab on the same save says so and starts nothing, with the Web Locks API and with
    // the BroadcastChannel handshake of pages that lack it (plain http from another machine).
    for (const withoutLocks of [false, true]) {
      const other = await browser.newPage();
      watch(other, withoutLocks ? 'second tab without Web Locks' : 'second tab');
      const fetched = [];
      other.on('request', (r) => { if (/ironshift\.(wasm|data)$/.test(r.url())) fetched.push(r.url()); });
      if (withoutLocks) await other.evaluateOnNewDocument(() => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }));
      await other.goto(url, { waitUntil: 'load', timeout: kLoadTimeout });
      await other.waitForFunction(() => window.ironshiftPage && window.ironshiftPage.state !== 'loading', { timeout: kStepTimeout });
      const seen = await other.evaluate(() => ({
        state: window.ironshiftPage.state, started: !!window.ironshiftPage.module,
        message: document.getElementById('message').hidden ? '' : document.getElementById('message').textContent,
      }));
      const how = withoutLocks ? 'without Web Locks' : 'with Web Locks';
      if (seen.state !== 'in-use' || seen.started) fail(`a second tab (${how}) started the game (${seen.state})`);
      if (!/already open in another tab/.test(seen.message)) fail(`a second tab (${how}) said "${seen.message}"`);
      if (fetched.length > 0) fail(`a second tab (${how}) downloaded ${fetched.join(', ')}`);
      if (withoutLocks) await other.screenshot({ path: path.join(shotDir, 'second-tab.png'), type: 'png' });
      await other.close();
    }
    log('a second tab on the same save is turned away; the first plays on');

    // A browser without WebGL2 (a context of its own: its own save) is told so, and downloads
    // nothing.
    {
      const context = await browser.createBrowserContext();
      const bare = await context.newPage();
      watch(bare, 'page without WebGL2');
      await bare.setViewport({ width: 800, height: 480, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true });
      const fetched = [];
      bare.on('request', (r) => { if (/ironshift\.(wasm|data)$/.test(r.url())) fetched.push(r.url()); });
      await bare.evaluateOnNewDocument(() => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
        };
      });
      await bare.goto(url, { waitUntil: 'load', timeout: kLoadTimeout });
      await bare.waitForFunction(() => window.ironshiftPage && window.ironshiftPage.state !== 'loading', { timeout: kStepTimeout });
      const seen = await bare.evaluate(() => [window.ironshiftPage.state, document.getElementById('message').textContent]);
      if (seen[0] !== 'no-webgl2' || !/needs WebGL2/.test(seen[1])) fail(`without WebGL2 the page was ${seen[0]}: "${seen[1]}"`);
      if (fetched.length > 0) fail(`without WebGL2 the page downloaded ${fetched.join(', ')}`);
      await bare.screenshot({ path: path.join(shotDir, 'no-webgl2.png'), type: 'png' });
      await context.close();
    }
    log('without WebGL2 the page says so');

    // A setting changed by touch and the page reloaded at once, the moment the game holds the new
    // value: the change is kept.
    await tap('/Canvas/settings');
    await waitScene('Settings');
    const volume = '/Canvas/SettingsScreen/Sound/volume_master';
    const volumeBefore = await probe('ironshift_probe_setting', 'volume_master');
    const minus = await waitFor('the master volume\'s minus', () => rect(volume + '/Minus'));
    // Settings asks for no ad, and the menu's banner and icon ad stay with the menu.
    await waitFrames(3);
    for (const ad of ['/HouseAd Banner', '/HouseAd Interstitial', '/Canvas/miniadicon', '/Canvas/MoreAppsIcon']) {
      if (await rect(ad)) fail(`${ad} is drawn on the settings screen`);
    }
    await screenshot('settings.png');
    await phoneShot('settings.png');
    await touch('touchStart', [{ x: minus.cx, y: minus.cy, id: 1 }]);
    await waitFrames(3);
    await touch('touchEnd', []);
    const volumeSet = await waitFor('the master volume to change', async () => {
      const v = await probe('ironshift_probe_setting', 'volume_master');
      return v !== volumeBefore && v > 0 ? v : null;
    }, kStepTimeout, 0);
    const changedAt = performance.now();
    await load('');
    const reloadedIn = Math.round(performance.now() - changedAt);
    const volumeAfter = await waitFor('the saved volume', async () => {
      const v = await probe('ironshift_probe_setting', 'volume_master');
      return v === null || v < 0 ? null : { v };
    });
    if (volumeAfter.v !== volumeSet) fail(`the master volume set to ${volumeSet} (from ${volumeBefore}) was ${volumeAfter.v} after a reload at once`);
    log(`a setting changed and the page reloaded at once (${volumeBefore} -> ${volumeSet}, the new page up ${reloadedIn} ms later): kept`);

    // After one visit the service worker keeps this build whole, in a cache named by its hash.
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: kStepTimeout });
    const kept = await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('ironshift-')));
    const build = /const kBuild = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(siteDir, 'service-worker.js'), 'utf8'));
    if (kept.length !== 1 || !build || kept[0] !== `ironshift-${build[1]}`) fail(`the offline caches are ${kept.join(', ')}, not this build's`);
    // A new build replaces the old one whole. One deployed halfway (its worker names a page
    // script the server does not have yet) is refused and the old build plays on; deployed in
    // full, it takes over, its cache alone is left, and the next start is the new build.
    const nextSite = fs.mkdtempSync(path.join(os.tmpdir(), 'ironshift-next-build-'));
    temporary.push(nextSite);
    const stepStarted = performance.now();
    {
      fs.cpSync(siteDir, nextSite, { recursive: true });
      const digest = (file) => crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
      const script = path.join(nextSite, 'ironshift-page.js'), workerFile = path.join(nextSite, 'service-worker.js');
      const oldScript = fs.readFileSync(script);
      fs.appendFileSync(script, '\n// the next build\n');
      const worker = fs.readFileSync(workerFile, 'utf8').replace(digest(path.join(siteDir, 'ironshift-page.js')), digest(script))
        .replace(/const kBuild = '[0-9a-f]+'/, "const kBuild = '0123456789abcdef'");
      for (const f of [script, workerFile]) for (const copy of ['.br', '.gz']) fs.rmSync(f + copy, { force: true });
      fs.writeFileSync(workerFile, worker);
      const serveNext = async () => {
        server.closeAllConnections();
        await new Promise((resolve) => server.close(resolve));
        server = await serveFolder(nextSite, port);
        const asked = [];
        server.on('request', (req) => asked.push(req.url));
        return asked;
      };
      // The page looks for a new worker as the game starts; one look that met the server as it
      // was swapped fails, so the look is asked for again until the new server has seen it.
      const lookForUpdate = (asked) => waitFor('the page to look for a new build', async () => {
        if (asked.some((u) => u === '/service-worker.js')) return true;
        await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update()).catch(() => {}));
        return asked.some((u) => u === '/service-worker.js');
      });
      const settled = () => waitFor('the service worker to settle', () => page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return r && !r.installing && (await caches.keys()).filter((k) => k.startsWith('ironshift-'));
      }));
      fs.writeFileSync(script, oldScript);
      let asked = await serveNext();
      await load('');
      await lookForUpdate(asked);
      // A look that found the new worker may still not install it (the page was reloading as it
      // looked): the look is asked for again every few seconds until the install fetches.
      let lookedAt = performance.now();
      await waitFor('the new worker to fetch the build', async () => {
        if (asked.some((u) => /ironshift\.wasm$/.test(u))) return true;
        if (performance.now() - lookedAt > 5000) {
          lookedAt = performance.now();
          await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update()).catch(() => {}));
        }
        return false;
      });
      let caches = await settled();
      if (caches.join() !== kept.join()) fail(`a build deployed halfway left the caches ${caches.join(', ')}`);
      fs.appendFileSync(script, '\n// the next build\n');
      asked = await serveNext();
      await load('');
      await lookForUpdate(asked);
      caches = await waitFor('the new build to take over', async () => {
        const now = await settled();
        return now.join() === 'ironshift-0123456789abcdef' ? now : null;
      });
      await load('');
      const served = await page.evaluate(() => fetch('ironshift-page.js').then((r) => r.text()));
      if (!served.includes('// the next build')) fail('the start after the new build took over was not the new build');
      log(`a new build deployed halfway was refused; deployed whole it took over (caches: ${caches.join(', ')}; ${Math.round(performance.now() - stepStarted)} ms)`);
    }

    // After one visit the game starts with the network gone: the server stopped and the page
    // offline, it loads from the service worker's cache, draws the menu and takes a tap.
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
    await page.setOfflineMode(true);
    await load('');
    await waitScene('MainMenu3', kLoadTimeout);
    await tap('/Canvas/play');
    await waitScene('ModeSelection');
    await screenshot('offline.png');
    await page.setOfflineMode(false);
    server = await serveFolder(siteDir, port);
    await load('');
    log('offline: with the server gone the game started from its cache and took a tap');

    // 2. By touch through the menus into Level 1; Level 2 is still locked.
    await toLevelList();
    if (!(await rect('/Canvas/Levels/Level2/Lock'))) fail('Level 2 is open on a first run');
    await tap('/Canvas/Levels/Level1');
    await waitScene('The City 1', kStepTimeout);
    await tap('/Canvas/DialogMission/StartButton');
    log('Level 1 started by touch');

    // 3. Two fingers at once: the stick held forward and Fire held.
    // The stick takes touches anywhere in its screen part (left 40 %, lower 55 %), where it appears.
    const stick = { cx: 800 * 0.18, cy: 480 * 0.75, h: 480 * 0.3 };
    const fire = await waitFor('the fire button', () => rect('/Canvas/GameControls/FireButton'));
    const before = await screenshot('level-before.png');
    await touch('touchStart', [{ x: stick.cx, y: stick.cy, id: 1 }]);
    await touch('touchStart', [{ x: stick.cx, y: stick.cy, id: 1 }, { x: fire.cx, y: fire.cy, id: 2 }]);
    await waitFrames(2);
    await touch('touchMove', [{ x: stick.cx, y: stick.cy - stick.h * 0.4, id: 1 }, { x: fire.cx, y: fire.cy, id: 2 }]);
    await waitFrames(120);
    const during = await screenshot('level-playing.png');
    await phoneShot('level-1.png');
    await touch('touchEnd', []);
    if ((await scene()) !== 'The City 1') fail('the level ended while the stick and Fire were held');
    let changed = 0;
    for (let i = 0; i < before.pixels.length; i += 4 * 5) if (Math.abs(before.pixels[i] - during.pixels[i]) > 24) ++changed;
    if (changed < before.pixels.length / 20 / 50) fail('two seconds of stick and Fire changed almost nothing on screen');
    log('played with a held stick and Fire');

    // 3b. The phone turned upright: the HUD stacks down the narrow view with no element over
    // another, and the turn hint, shown for its few seconds, covers none of them.
    await page.setViewport({ width: 480, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false });
    const hud = [
      // The counters' texts lie on their panel, and the health bar's parts on its bar.
      '/Canvas/timebg', '/Canvas/btn_Paused', '/Canvas/PlayerHealthBar/Bar', '/Canvas/zoomSprite', '/Canvas/HUD/CountersPanel',
      '/Canvas/GameControls/FireButton', '/Canvas/GameControls/WeaponButton',
      '/Canvas/GameControls/WeaponFireButton', '/Canvas/GameControls/FlyButton', '/Canvas/GameControls/LandButton',
      '/Canvas/GameControls/RobotButton', '/Canvas/GameControls/CarButton', '/Canvas/GameControls/BikeButton',
      '/Canvas/GameControls/HelicopterButton', '/Canvas/GameControls/PlaneButton',
    ];
    const hudRects = async () => {
      const out = [];
      for (const p of hud) { const r = await rect(p); if (r && r.w > 0 && r.h > 0) out.push({ p, ...r }); }
      return out;
    };
    // The probe lays out for the canvas's drawing size: read once the canvas draws the upright view
    // and the game has run a few frames at it.
    const drawsUpright = () => page.evaluate(() => {
      const c = document.getElementById('canvas');
      return c.height > c.width;
    });
    await waitFor('the canvas to draw the upright view', drawsUpright);
    await waitFrames(5);
    const upright = await waitFor('the HUD laid out upright', async () => {
      const pause = await rect('/Canvas/btn_Paused');
      return pause && pause.x + pause.w <= 480.5 && (await drawsUpright()) ? hudRects() : null;
    });
    if (upright.length < 8) fail(`upright, only ${upright.length} HUD elements are on screen: ${upright.map((r) => r.p).join(', ')}`);
    const meets = (a, b) => Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x) > 0.5 && Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y) > 0.5;
    for (let i = 0; i < upright.length; ++i) {
      const a = upright[i];
      if (a.x < -0.5 || a.y < -0.5 || a.x + a.w > 480.5 || a.y + a.h > 800.5) fail(`upright, ${a.p} leaves the view`);
      for (let j = i + 1; j < upright.length; ++j) if (meets(a, upright[j])) fail(`upright, ${a.p} overlaps ${upright[j].p}`);
    }
    const hint = await waitFor('the turn hint', () => page.evaluate(() => {
      const e = document.getElementById('turn-hint');
      if (!e || e.hidden || getComputedStyle(e).display === 'none') return null;
      const b = e.getBoundingClientRect();
      return { x: b.left, y: b.top, w: b.width, h: b.height };
    }));
    for (const r of upright) if (meets(hint, r)) fail(`the turn hint covers ${r.p}`);
    await waitFrames(3);
    await screenshot('portrait.png');
    await phoneShot('portrait.png');
    const canvasSize = await page.evaluate(() => `${document.getElementById('canvas').width}x${document.getElementById('canvas').height}`);
    log(`upright (drawn at ${canvasSize}): ${upright.length} HUD elements, none over another, the hint (${Math.round(hint.w)}x${Math.round(hint.h)}) over none`);
    await page.setViewport({ width: 800, height: 480, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true });
    await waitFor('the canvas to draw across again', () => page.evaluate(() => document.getElementById('canvas').width > document.getElementById('canvas').height));
    await waitFrames(3);

    // 4. The demo wins Level 1 (the same profile: the same saved data). SwiftShader draws on the
    // CPU: at a pixel ratio of 1 the level's minute of game time takes a quarter of the drawing.
    const phone = { width: 800, height: 480, isMobile: true, hasTouch: true, isLandscape: true };
    await page.setViewport({ ...phone, deviceScaleFactor: 1 });
    const demoStarted = performance.now();
    await load('?demo');
    // The demo goes on to the next level at once; the mission's count of open levels stays.
    // The success dialog shows for a moment before the demo goes on: taken then, with its
    // counters clear of any ad.
    let successShot = false, wonAt = null;
    await waitFor('the demo to win Level 1', async () => {
      if (!successShot && (await rect('/Canvas/success/NextButton')) && !(await rect('/HouseAd Interstitial'))) {
        const banner = await rect('/HouseAd Banner');
        for (const p of ['/Canvas/success/Title', '/Canvas/success/finalTime', '/Canvas/success/NextButton',
          '/Canvas/success/RestartButton', '/Canvas/success/HomeButton']) {
          const r = await rect(p);
          if (r && banner && Math.min(r.x + r.w, banner.x + banner.w) > Math.max(r.x, banner.x) &&
              Math.min(r.y + r.h, banner.y + banner.h) > Math.max(r.y, banner.y)) fail(`the banner covers ${p}`);
        }
        await screenshot('level-complete.png');
        await phoneShot('level-complete.png');
        successShot = true;
      }
      if (wonAt === null && (await probe('ironshift_probe_setting', 'Tank1')) >= 2) wonAt = performance.now();
      return wonAt !== null && (successShot || performance.now() - wonAt > 20_000);
    }, kDemoTimeout, 50);
    if (!successShot) log('the success dialog went before it could be taken');
    await screenshot('level-won.png');
    // Its settings writes reach IndexedDB before the page goes.
    await waitFor('the save to reach IndexedDB', () => page.evaluate(() => !window.ironshiftPage.syncBusy()));
    log(`the demo won Level 1 in ${Math.round((performance.now() - demoStarted) / 1000)} s`);
    await page.setViewport({ ...phone, deviceScaleFactor: 2 });

    // 5. A reload finds Level 2 open.
    await load('');
    await toLevelList();
    await screenshot('levels-after-reload.png');
    if (!(await rect('/Canvas/Levels/Level2'))) fail('no Level 2 button after the reload');
    if (await rect('/Canvas/Levels/Level2/Lock')) fail('Level 2 is still locked after the reload: the win was not saved');
    log(`Level 2 open after a reload; ${Math.round((performance.now() - started) / 1000)} s in all`);
  } finally {
    await browser.close();
    server.close();
    for (const folder of temporary) fs.rmSync(folder, { recursive: true, force: true });
  }
  if (glProblems.length > 0) fail(`WebGL reported problems:\n  ${glProblems.join('\n  ')}`);
  if (pageProblems.length > 0) fail(`the pages reported problems:\n  ${pageProblems.join('\n  ')}`);
  log('no console error, no failed request');
  log(`passed; screenshots in ${shotDir}`);
}

main().catch((e) => {
  console.error(`web-test: FAILED: ${e.message}`);
  process.exit(1);
});
