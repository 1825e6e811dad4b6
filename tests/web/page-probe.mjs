// What the browser tests ask of a running page: the game's read-only probes (the scene, a widget's
// rect, the frame count), waits on them, and touches sent as the phone's screen would.
//
//   const p = pageProbe(page, cdp, { fail, stepTimeout });
//   await p.waitScene('MainMenu3', 180_000);

// The page's probes and waits, failing through `fail` when a wait runs past its time.
export function pageProbe(page, cdp, { fail, stepTimeout }) {
  const probe = (fn, ...a) => page.evaluate((f, argv) => {
    const m = window.ironshiftPage && window.ironshiftPage.module;
    if (!m || window.ironshiftPage.state !== 'running') return null;
    return m.ccall(f, /frames|setting/.test(f) ? 'number' : 'string', argv.map(() => 'string'), argv);
  }, fn, a);
  const scene = () => probe('ironshift_probe_scene');
  // A widget's rect in CSS pixels with its centre, or null while it is hidden or missing.
  const rect = async (p) => {
    const r = await probe('ironshift_probe_rect', p);
    if (!r) return null;
    const [x, y, w, h] = r.split(' ').map(Number);
    return { x, y, w, h, cx: x + w / 2, cy: y + h / 2 };
  };
  // Asks `check` every `every` ms (0: as fast as it answers) until it gives a value.
  const waitFor = async (what, check, timeout = stepTimeout, every = 100) => {
    const until = performance.now() + timeout;
    for (;;) {
      const value = await check();
      if (value) return value;
      if (performance.now() > until) fail(`timed out waiting for ${what}`);
      if (every > 0) await new Promise((r) => setTimeout(r, every));
    }
  };
  const frames = async () => (await probe('ironshift_probe_frames')) ?? -1;
  const waitFrames = async (n) => {
    const from = await frames();
    await waitFor(`${n} game frames`, async () => (await frames()) >= from + n);
  };
  const waitScene = (name, timeout) => waitFor(`the scene "${name}"`, async () => (await scene()) === name, timeout);
  const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  return { probe, scene, rect, waitFor, frames, waitFrames, waitScene, touch };
}
