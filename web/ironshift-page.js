// The page around the game: one tab at a time on the save, the loading bar, the WebGL2 check, the
// data folder on IndexedDB, the first tap (full screen, landscape), and what a phone's browser
// would otherwise do with touches.
'use strict';

const page = {
  state: 'loading',  // loading, running, ended, in-use (another tab has the save), no-webgl2, failed
  module: null,
  errors: [],
  saveHeldBy: null,  // 'web-locks' or 'broadcast': how this tab holds the save
  // Bytes in and expected of each download (total 0: not known).
  downloads: { wasm: { loaded: 0, total: 0 }, data: { loaded: 0, total: 0 } },
};
window.ironshiftPage = page;

function show(id, visible) { document.getElementById(id).hidden = !visible; }

function say(text) {
  const box = document.getElementById('message');
  box.textContent = text;
  show('message', true);
  show('loading', false);
}

function setProgress(fraction, text) {
  document.getElementById('loading-fill').style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
  if (text) document.getElementById('loading-text').textContent = text;
}

// One tab at a time plays on the save, as one copy at a time does on a data folder natively:
// every tab has its own copy in memory and whichever copies to IndexedDB last would win. The Web
// Locks API (secure pages only: https and localhost) holds the lock for the page's life and lets
// it go when the page does, however it ends. Elsewhere (http from another machine, as a phone
// opening `make web-serve`) a tab asks the others over a BroadcastChannel whether one holds the
// save; that sees only tabs that are up and answering, not one still starting at the same moment.
const kSaveLock = 'ironshift-save';
const kAskTime = 400;       // ms a tab waits for a holder to answer
const kHandOverTime = 1500;  // ms a reloading tab waits for its own earlier page to let go

function answerAsHolder() {
  if (typeof BroadcastChannel === 'undefined') return;
  const channel = new BroadcastChannel(kSaveLock);
  channel.onmessage = (e) => { if (e.data && e.data.ask) channel.postMessage({ held: true }); };
  page.saveChannel = channel;
}

// Resolves true once this tab holds the save, false when another tab does.
function askOtherTabs() {
  if (typeof BroadcastChannel === 'undefined') return Promise.resolve(true);
  return new Promise((resolve) => {
    const channel = new BroadcastChannel(kSaveLock);
    const me = Math.random();
    let held = false;
    channel.onmessage = (e) => {
      // A holder answered, or another tab is asking at the same moment and wins the draw.
      if (e.data && (e.data.held || (e.data.ask && e.data.ask < me))) held = true;
    };
    channel.postMessage({ ask: me });
    setTimeout(() => {
      channel.close();
      resolve(!held);
    }, kAskTime);
  });
}

function holdTheSave() {
  const locks = navigator.locks;
  const viaBroadcast = () => askOtherTabs().then((ok) => {
    if (ok) page.saveHeldBy = 'broadcast';
    return ok;
  });
  if (!locks || typeof locks.request !== 'function') return viaBroadcast();
  return new Promise((resolve) => {
    const holdForever = () => {
      page.saveHeldBy = 'web-locks';
      resolve(true);
      return new Promise(() => {});
    };
    locks.request(kSaveLock, { ifAvailable: true }, (lock) => {
      if (lock) return holdForever();
      // Taken: by another tab, or by this tab's own page before a reload, which lets go as it
      // unloads. Waiting a moment tells the two apart.
      const stop = new AbortController();
      const timer = setTimeout(() => stop.abort(), kHandOverTime);
      locks.request(kSaveLock, { signal: stop.signal }, () => {
        clearTimeout(timer);
        return holdForever();
      }).catch(() => resolve(false));
      return undefined;
    }).catch(() => viaBroadcast().then(resolve));
  });
}

// The console's level for a line on the program's standard error: the log marks its error lines
// ("error: "), the program its own failures ("ironshift: "), the runtime its aborts and warnings;
// every other line there is the log's ordinary output.
function consoleLevel(text) {
  if (/^(error: |ironshift: |Aborted\(|exiting due to exception)/.test(text)) return 'error';
  if (/^warning: /i.test(text)) return 'warn';
  return 'log';
}
page.consoleLevel = consoleLevel;

function hasWebGL2() {
  try {
    return !!document.createElement('canvas').getContext('webgl2');
  } catch (e) {
    return false;
  }
}

// The program's command line from the page's address: ?demo plays the demo, ?seed=N seeds it.
function programArguments() {
  const query = new URLSearchParams(window.location.search);
  const args = ['--data-dir', '/data'];
  if (query.has('demo') && query.get('demo') !== '0') args.push('--demo');
  const seed = query.get('seed');
  if (seed !== null && /^[0-9]{1,19}$/.test(seed)) args.push('--seed', seed);
  if (query.has('no-ads')) args.push('--no-ads');
  return args;
}

// The data folder's copy in IndexedDB. Two ways, both kept to what IDBFS itself stores (one
// record per path with its time and mode, so the full copy and the read back at the start agree):
// - copyNow: every file and folder whose time differs from what the last copies stored, put in
//   one transaction issued and committed at once, in the same task as the request. Nothing waits
//   for the next turn of the page's event loop, which a frame of drawing may hold for a while: a
//   settings change is in IndexedDB's hands at the end of its frame, and one made just before the
//   page goes still lands.
// - syncData: IDBFS's full copy (FS.syncfs), which also removes what is gone (a rolled-over log,
//   an older recording); one at a time, a request during one runs once it is done.
const kData = '/data';
const copied = new Map();  // path -> time (ms) of what IndexedDB holds, as far as this page knows

function dataEntries() {
  const FS = page.module.FS;
  const found = new Map();
  const check = [kData];
  while (check.length) {
    const dir = check.pop();
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      const st = FS.stat(path);
      if (FS.isDir(st.mode)) check.push(path);
      if (FS.isDir(st.mode) || FS.isFile(st.mode)) found.set(path, st.mtime.getTime());
    }
  }
  return found;
}

function copyNow() {
  const m = page.module;
  const db = m && page.mounted && m.IDBFS.dbs && m.IDBFS.dbs[kData];
  if (!db) return;
  try {
    const changed = [...dataEntries()].filter(([path, time]) => copied.get(path) !== time);
    if (changed.length === 0) return;
    const transaction = db.transaction([m.IDBFS.DB_STORE_NAME], 'readwrite');
    const store = transaction.objectStore(m.IDBFS.DB_STORE_NAME);
    for (const [path] of changed) {
      m.IDBFS.loadLocalEntry(path, (err, entry) => { if (!err) store.put(entry, path); });
    }
    transaction.oncomplete = () => { for (const [path, time] of changed) copied.set(path, time); };
    transaction.onerror = (e) => {
      e.preventDefault();
      console.error('ironshift: saving to IndexedDB failed: ' + transaction.error);
    };
    if (typeof transaction.commit === 'function') transaction.commit();
  } catch (e) {
    console.error('ironshift: saving to IndexedDB failed: ' + e);
  }
}

let syncing = false, syncAgain = false;
function syncData() {
  const m = page.module;
  if (!m || !page.mounted) return;
  if (syncing) { syncAgain = true; return; }
  syncing = true;
  const taken = dataEntries();
  m.FS.syncfs(false, (err) => {
    syncing = false;
    if (err) console.error('ironshift: saving to IndexedDB failed: ' + err);
    else for (const [path, time] of taken) copied.set(path, time);
    if (syncAgain) { syncAgain = false; syncData(); }
  });
}

// A change the game made: in IndexedDB's hands now, and the full copy after it.
function saveData() {
  copyNow();
  syncData();
}

page.syncBusy = () => syncing || syncAgain;

// The first tap asks for the whole screen and landscape where the browser allows it. Browsers
// start audio suspended until such a gesture; emscripten's OpenAL resumes its context on it.
let firstTapDone = false;
function firstTap() {
  if (firstTapDone) return;
  firstTapDone = true;
  const root = document.documentElement;
  const request = root.requestFullscreen || root.webkitRequestFullscreen;
  if (request && !document.fullscreenElement && matchMedia('(pointer: coarse)').matches) {
    Promise.resolve(request.call(root, { navigationUI: 'hide' }))
      .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null)
      .catch(() => {});
  }
}

function guardTouches() {
  const canvas = document.getElementById('canvas');
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  for (const kind of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
    // Not passive: the browser must not scroll, zoom or make mouse events of these.
    document.addEventListener(kind, (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });
  }
  for (const kind of ['gesturestart', 'gesturechange', 'dblclick']) {
    document.addEventListener(kind, (e) => e.preventDefault(), { passive: false });
  }
  for (const kind of ['touchend', 'mouseup', 'keyup']) window.addEventListener(kind, firstTap, { capture: true });
  // Keys go to the game wherever the page has focus.
  window.addEventListener('pointerdown', () => canvas.focus({ preventScroll: true }), { capture: true });
}

function watchTurns() {
  const portrait = matchMedia('(orientation: portrait)');
  const update = () => show('turn-hint', portrait.matches && page.state === 'running');
  portrait.addEventListener('change', update);
  page.updateTurnHint = update;
}

function saveOnLeave() {
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') saveData(); });
  window.addEventListener('pagehide', saveData);
  window.addEventListener('beforeunload', saveData);
}

// Bytes of both downloads together: the bar moves with the wasm and the packed assets alike.
function showDownloads() {
  const { wasm, data } = page.downloads;
  const loaded = wasm.loaded + data.loaded;
  const text = 'Loading the city… ' + Math.round(loaded / 1048576 * 10) / 10 + ' MB';
  const known = wasm.total > 0 && data.total > 0;
  // A size not known: the bar runs to and fro without a measure, the text still counts.
  document.getElementById('loading').classList.toggle('unknown', !known);
  if (known) setProgress(0.05 + 0.95 * Math.min(1, loaded / (wasm.total + data.total)), text);
  else document.getElementById('loading-text').textContent = text;
}

// The program's wasm, fetched here so that its bytes count on the bar. A gzipped response gives
// the packed length (or none): then the size the build wrote down (ironshift-sizes.js) counts.
function fetchWasm() {
  const known = (window.ironshiftSizes || {}).wasm || 0;
  return fetch('ironshift.wasm').then((response) => {
    if (!response.ok) throw new Error('ironshift.wasm: HTTP ' + response.status);
    const length = Number(response.headers.get('Content-Length')) || 0;
    page.downloads.wasm.total = response.headers.get('Content-Encoding') ? known : (length || known);
    showDownloads();
    if (!response.body || typeof ReadableStream === 'undefined') return response;
    const reader = response.body.getReader();
    const counted = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          controller.close();
          return;
        }
        page.downloads.wasm.loaded += value.byteLength;
        showDownloads();
        controller.enqueue(value);
      },
      cancel(reason) { return reader.cancel(reason); },
    });
    return new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
  });
}

// Compiles the wasm as it streams in, where the browser can.
function instantiateFrom(wasm, imports) {
  return wasm.then((response) => {
    if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(response, imports);
    return response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
  });
}

// After one visit the game starts without a network: a service worker keeps this build whole
// (service-worker.js, written by the build). Asked for once the game has loaded everything, and
// only then is a new build's worker told to take over, so no start mixes two builds. Service
// workers need a secure page (https, localhost): plain http from another machine goes without,
// and the game loads from the network each time.
function keepForOffline() {
  const workers = navigator.serviceWorker;
  if (!workers || !window.isSecureContext) return;
  const takeOver = (worker) => { if (worker) worker.postMessage('take-over'); };
  const follow = (worker) => {
    if (worker) worker.addEventListener('statechange', () => { if (worker.state === 'installed') takeOver(worker); });
  };
  const watch = (registration) => {
    takeOver(registration.waiting);
    follow(registration.installing);
    registration.addEventListener('updatefound', () => follow(registration.installing));
  };
  if (navigator.onLine === false) {
    // No network to ask for a newer build until it is back; one already waiting may take over.
    workers.getRegistration().then((r) => { if (r) watch(r); }).catch(() => {});
    window.addEventListener('online', keepForOffline, { once: true });
    return;
  }
  // register() alone does not look for a newer worker where one is registered already.
  workers.register('service-worker.js').then((registration) => {
    watch(registration);
    return registration.update();
  }).catch((e) => console.log('ironshift: no offline copy: ' + e));
}

function ironshiftStart() {
  holdTheSave().then((held) => {
    if (held) {
      answerAsHolder();
      startGame();
      return;
    }
    page.state = 'in-use';
    say('Ironshift is already open in another tab of this browser, which holds the save. ' +
        'Play on there, or close that tab and reload this page.');
  });
}

function startGame() {
  if (!hasWebGL2()) {
    page.state = 'no-webgl2';
    say('Ironshift needs WebGL2, which this browser does not offer (or has turned off). ' +
        'Try a current Chrome, Firefox, Edge or Safari, with hardware acceleration on.');
    return;
  }
  guardTouches();
  watchTurns();
  saveOnLeave();
  const canvas = document.getElementById('canvas');
  page.downloads.data.total = (window.ironshiftSizes || {}).data || 0;
  const wasm = fetchWasm();
  const config = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console[consoleLevel(text)](text),
    setStatus: (text) => {
      // The file packager reports "Downloading data... (done/total)".
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m) {
        page.downloads.data.loaded = Number(m[1]);
        page.downloads.data.total = Number(m[2]) || (window.ironshiftSizes || {}).data || 0;
        showDownloads();
      }
    },
    instantiateWasm: (imports, receive) => {
      instantiateFrom(wasm, imports).then((result) => receive(result.instance, result.module)).catch((e) => {
        page.state = 'failed';
        say('Ironshift could not load: ' + e + '. Reload the page to try again.');
      });
      return {};  // the instance comes later, through receive
    },
    ironshiftSync: saveData,
    ironshiftState: (state) => {
      page.state = state;
      if (state === 'running') {
        setProgress(1);
        show('loading', false);
        page.updateTurnHint();
        canvas.focus({ preventScroll: true });
        keepForOffline();
      } else if (state === 'ended') {
        saveData();
        say('Thanks for playing. Reload the page to play again.');
      } else if (state === 'no-webgl2') {
        say('Ironshift could not open WebGL2 on this device.');
      }
    },
    onAbort: (what) => { page.state = 'failed'; say('Ironshift stopped: ' + what + '. Reload the page to try again.'); },
  };
  setProgress(0.05, 'Loading…');
  createIronshift(config).then((m) => {
    page.module = m;
    // The data folder lives on IndexedDB: mounted and read back before the program's first read.
    m.FS.mkdir('/data');
    m.FS.mount(m.IDBFS, {}, '/data');
    m.FS.syncfs(true, (err) => {
      if (err) console.error('ironshift: reading the saved data failed: ' + err);
      page.mounted = true;
      // What was read back is what IndexedDB holds.
      if (!err) for (const [path, time] of dataEntries()) copied.set(path, time);
      m.callMain(programArguments());
    });
  }).catch((e) => {
    page.state = 'failed';
    say('Ironshift could not start: ' + e);
  });
}
window.ironshiftStart = ironshiftStart;
