#!/usr/bin/env python3
"""Runs every benchmark program (one per bench/*.cpp) of a release build with JSON output, then
writes bench/report.md (every figure, the aims, the machine), bench/level-frame-times.png (the
level scene's frame times, drawn with gnuplot) and the figures section of README.md.

    python3 tools/bench_report.py [--build build/release] [-- extra benchmark arguments]

It also runs the rendered-frame bench again on two cores (two renderer threads, LP_NUM_THREADS=2,
pinned with taskset to the machine's last two cores, or BENCH_CORES) at 1280x720 and 1920x1080, and the game itself offscreen: start-up
to the first main-menu frame (launch to exit), and the level scene for 600 frames (peak
resident memory). "Where the time goes" is written from this run's counters; bench/notes.md
(dated, not measured) and any bench/sections/*.md follow it.

Then it plays the level as a player sees it (PLAY_RUNS: Levels 1 and 10, 1280x720 and 1920x1080,
two cores and every core, automatic quality, and High on two cores): every swap of frames 60 to
540 timed, with the median, mean, 95th and 99th percentiles and the CPU per frame against the
one lit full-screen pass alternated with the frames in the same run. The load average is written
with each. The browser build's frame rate as a phone (tools/web/frame-rate.mjs, BROWSER_RUNS
runs) follows, or the reason it could not be measured (no Chromium, no build). When the baseline drifted by more than DRIFT_BAND between quarters of any of these runs
(the machine's speed moved under the run), the figures say nothing: no report is written, and the
program exits with status 3.

Exits non-zero when a benchmark program fails; the report is written all the same, saying which.
Standard library only (Debian's python3); the plot needs gnuplot (gnuplot-nox).
"""

import argparse
import datetime
import json
import os
import pathlib
import platform
import re
import shutil
import statistics
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
README_BEGIN = "<!-- bench figures: written by tools/bench_report.py -->"
README_END = "<!-- end of bench figures -->"
PLOT_NAME = "level-frame-times.png"


def read_json(out):
    """A benchmark program's JSON output, or None when it wrote none or broken JSON (said once)."""
    if not out.exists():
        return None
    try:
        return json.loads(out.read_text())
    except json.JSONDecodeError as e:
        print("bench_report: %s: %s" % (out, e), file=sys.stderr)
        return None


def run_programs(build, results, extra):
    """Runs each program; returns {name: {"ok": bool, "seconds": float, "json": dict|None}}."""
    runs = {}
    env = dict(os.environ, IRONSHIFT_BENCH_OUT=str(results))
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    for source in sorted((ROOT / "bench").glob("*.cpp")):
        name = source.stem
        program = build / "bench" / name
        out = results / (name + ".json")
        out.unlink(missing_ok=True)
        print("== " + name, flush=True)
        begin = time.monotonic()
        if not program.exists():
            print("bench_report: %s is not built" % program, file=sys.stderr)
            runs[name] = {"ok": False, "seconds": 0.0, "json": None}
            continue
        status = subprocess.call([str(program), "--benchmark_out=" + str(out), "--benchmark_out_format=json", *extra],
                                 env=env, cwd=ROOT)
        seconds = time.monotonic() - begin
        data = read_json(out)
        runs[name] = {"ok": status == 0 and data is not None, "seconds": seconds, "json": data}
    return runs


def two_cores():
    """The two cores the two-core runs are pinned to: the machine's last two (the first takes most of
    the system's interrupts), "0,1" on a machine of two."""
    try:
        cores = sorted(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        cores = list(range(os.cpu_count() or 2))
    return ",".join(str(c) for c in cores[-2:]) if len(cores) >= 2 else "0"


TWO_CORES = os.environ.get("BENCH_CORES") or two_cores()
TWO_CORE_SIZES = ["1280x720", "1920x1080"]
# A cheaper setting beside them, as a low quality preset might choose it (the render scale and no
# shadows), to show what the settings buy on the smallest machine.
LOW_SETTING = "1280x720, render scale 0.75, no shadows"
TWO_CORE_RUNS = [(size, size, {}) for size in TWO_CORE_SIZES] + [
    (LOW_SETTING, "1280x720", {"IRONSHIFT_BENCH_RENDER_SCALE": "0.75", "IRONSHIFT_BENCH_SHADOW_MAP": "0"})]


def two_core_runs(build, results, extra):
    """The rendered frame on two cores for each of TWO_CORE_RUNS; returns {label: {"ok", "seconds", "json"}}."""
    runs = {}
    program = build / "bench" / "RenderFrameBench"
    taskset = shutil.which("taskset")
    for index, (label, size, settings) in enumerate(TWO_CORE_RUNS):
        out = results / ("RenderFrameBench-2cores-%d.json" % index)
        out.unlink(missing_ok=True)
        print("== RenderFrameBench on two cores, %s" % label, flush=True)
        if not program.exists():
            runs[label] = {"ok": False, "seconds": 0.0, "json": None}
            continue
        env = dict(os.environ, IRONSHIFT_BENCH_OUT=str(results), LP_NUM_THREADS="2", IRONSHIFT_BENCH_SIZE=size,
                   IRONSHIFT_BENCH_SUFFIX="-2cores-" + (size if not settings else "low"), **settings)
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        pin = [taskset, "-c", TWO_CORES] if taskset else []
        begin = time.monotonic()
        status = subprocess.call(pin + [str(program), "--benchmark_out=" + str(out), "--benchmark_out_format=json", *extra],
                                 env=env, cwd=ROOT)
        data = read_json(out)
        runs[label] = {"ok": status == 0 and data is not None, "seconds": time.monotonic() - begin, "json": data}
    return runs


# The largest over the smallest of the baseline's medians in the quarters of a run that a report
# takes: beyond it the machine's speed moved too much under the run for its ratios to hold.
DRIFT_BAND = 1.25
# (label, level, size, two cores?, quality)
PLAY_RUNS = [("Level %d, %s, %s, automatic" % (level, size, "two cores" if two else "every core"), level, size, two, "auto")
             for two in (True, False) for size in TWO_CORE_SIZES for level in (1, 10)]
PLAY_RUNS += [("Level %d, 1280x720, two cores, High" % level, level, "1280x720", True, "high") for level in (1, 10)]


def load_average():
    try:
        return [round(v, 2) for v in os.getloadavg()]
    except OSError:
        return None


def play_runs(build, results, extra):
    """The level in play for each of PLAY_RUNS; returns {label: {"ok", "json", "load_before", "load_after"}}."""
    runs = {}
    program = build / "bench" / "RenderFrameBench"
    taskset = shutil.which("taskset")
    for index, (label, level, size, two, quality) in enumerate(PLAY_RUNS):
        out = results / ("RenderFrameBench-play-%d.json" % index)
        out.unlink(missing_ok=True)
        print("== RenderFrameBench in play: %s" % label, flush=True)
        if not program.exists():
            runs[label] = {"ok": False, "json": None, "load_before": None, "load_after": None}
            continue
        env = dict(os.environ, IRONSHIFT_BENCH_SIZE=size, IRONSHIFT_BENCH_LEVEL=str(level), IRONSHIFT_BENCH_QUALITY=quality)
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        pin = []
        if two:
            env["LP_NUM_THREADS"] = "2"
            pin = [taskset, "-c", TWO_CORES] if taskset else []
        before = load_average()
        status = subprocess.call(pin + [str(program), "--benchmark_filter=^LevelSceneFrame/", "--benchmark_out=" + str(out),
                                        "--benchmark_out_format=json", *extra], env=env, cwd=ROOT)
        data = read_json(out)
        runs[label] = {"ok": status == 0 and data is not None, "json": data, "load_before": before, "load_after": load_average()}
    return runs


def drifted(plays):
    """The play runs whose baseline drifted beyond DRIFT_BAND: [(label, drift)]."""
    out = []
    for label, run in plays.items():
        b = frame_entry(run)
        if b is not None and b.get("baseline_drift", 0.0) > DRIFT_BAND:
            out.append((label, b["baseline_drift"]))
    return out


QUALITY_NAMES = {0: "Low", 1: "Medium", 2: "High"}


def play_section(plays):
    """The level in play as a player sees it, from PLAY_RUNS, with the aims."""
    lines = ["## Play as a player sees it", "",
             "Every swap of frames 60 to 540 of the level in play (the mission started), timed as the program runs "
             "them; the CPU per frame is the CPU time of every thread over the frames' blocks against one lit "
             "full-screen pass's blocks, alternated in the same run. Two cores: LP_NUM_THREADS=2, taskset -c %s. "
             "Automatic: the game measured the machine (one lit pass at the window's size), picked the quality and "
             "held the frame by the render scale (1.0, 0.7, 0.5). The baseline's drift is the largest over the "
             "smallest of its medians in the run's quarters (a report is refused beyond x%s)." % (TWO_CORES, fmt(DRIFT_BAND)), "",
             "| case | picked (scale at the end) | median | mean | p95 | p99 | CPU per frame / lit pass | lit pass | drift | "
             "peak RSS | load average before, after |",
             "| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |"]
    for label, run in plays.items():
        b = frame_entry(run)
        if b is None:
            lines.append("| %s | did not run | | | | | | | | | |" % label)
            continue
        picked = QUALITY_NAMES.get(round(b.get("quality_level", -1)), "?")
        lines.append("| %s | %s (%s) | %s ms | %s ms | %s ms | %s ms | x%s | %s ms | x%s | %s MB | %s, %s |" % (
            label, picked, fmt(b.get("render_scale")), fmt(b.get("swap_ms_median")), fmt(b.get("frame_ms_mean")),
            fmt(b.get("frame_ms_p95")), fmt(b.get("frame_ms_p99")), fmt(b.get("cpu_ratio_to_baseline")),
            fmt(b.get("baseline_ms_median")), fmt(b.get("baseline_drift")), fmt(b.get("peak_rss_mb"), 0),
            run.get("load_before"), run.get("load_after")))
    lines += ["", "| aim | measured | |", "| --- | --- | --- |"]
    get = lambda label, key: (frame_entry(plays.get(label)) or {}).get(key)
    for level in (1, 10):
        label = "Level %d, 1280x720, two cores, automatic" % level
        mean, p95 = get(label, "frame_ms_mean"), get(label, "frame_ms_p95")
        lines.append("| %s: mean <= 16.7 ms, p95 <= 20 ms | %s ms, %s ms | %s |" % (
            label, fmt(mean), fmt(p95), "met" if mean is not None and p95 is not None and mean <= 16.7 and p95 <= 20.0
            else "not measured" if mean is None else "**missed**"))
    for level in (1, 10):
        label = "Level %d, 1280x720, two cores, High" % level
        lines.append("| %s: CPU per frame <= x2.0 one lit pass | x%s | %s |" % (
            label, fmt(get(label, "cpu_ratio_to_baseline")), verdict(get(label, "cpu_ratio_to_baseline"), 2.0)))
    for level in (1, 10):
        label = "Level %d, 1920x1080, two cores, automatic" % level
        lines.append("| %s: mean <= 16.7 ms | %s ms | %s |" % (label, fmt(get(label, "frame_ms_mean")),
                                                              verdict(get(label, "frame_ms_mean"), 16.7)))
    rss = [b.get("peak_rss_mb") for b in (frame_entry(r) for r in plays.values()) if b]
    lines.append("| peak RSS <= 150 MB at every size and quality | %s MB at most | %s |" % (
        fmt(max(rss), 0) if rss else "n/a", verdict(max(rss) if rss else None, 150.0)))
    return lines + [""]


def frame_entry(run, name="LevelSceneFrame"):
    """The run's entry for the benchmark `name` (the full look's frame unless told otherwise)."""
    for b in ((run or {}).get("json") or {}).get("benchmarks", []):
        if (b["name"] == name or b["name"].startswith(name + "/")) and not b.get("error_occurred"):
            return b
    return None


# The browser build as a phone (tools/web/frame-rate.mjs): headless Chromium at 800x480 with a
# device pixel ratio of 2, the demo playing Level 1 with the quality left automatic.
BROWSER_RUNS = 3
BROWSER_SECONDS = 10
BROWSER_AIM_FPS = 30.0
CHROMIUM = ["/usr/lib/chromium/chromium", "/usr/bin/chromium"]


def browser_missing(site, modules):
    """Why the browser's frame rate cannot be measured here, or None. No site at all: its build failed."""
    if site is None:
        return "the browser build failed (make web)"
    if not any(os.path.exists(p) for p in CHROMIUM):
        return "chromium is missing (make web-deps installs it)"
    if shutil.which("node") is None:
        return "node is missing (make web-deps installs it)"
    if not (site / "ironshift.wasm").exists():
        return "the browser build is missing (%s; make web builds it)" % site
    if not (modules / "puppeteer-core").exists():
        return "puppeteer-core is missing (%s; make bench installs it from tests/web's lock file)" % modules
    return None


def parse_frame_rate(text):
    """{"fps", "game_fps", "canvas", "quality", "lit_pass_ms", "drawable"} from frame-rate.mjs's output; None when
    it printed no frame rate."""
    rate = re.search(r"frame-rate: ([0-9.]+) animation frames a second, ([0-9.]+) game frames a second", text)
    if rate is None:
        return None
    out = {"fps": float(rate.group(1)), "game_fps": float(rate.group(2))}
    canvas = re.search(r"the canvas draws (\d+x\d+) pixels", text)
    if canvas:
        out["canvas"] = canvas.group(1)
    pick = re.search(r"automatic picks (\w+) \(one lit full-screen pass: ([0-9.]+) ms at (\d+x\d+)\)", text)
    if pick:
        out.update(quality=pick.group(1), lit_pass_ms=float(pick.group(2)), drawable=pick.group(3))
    return out


def browser_runs(site, modules):
    """BROWSER_RUNS runs of the page; returns {"skipped": reason} or {"runs": [...], "load_before", "load_after"}."""
    missing = browser_missing(site, modules)
    if missing:
        print("bench_report: the browser's frame rate is not measured: " + missing, file=sys.stderr)
        return {"skipped": missing}
    runs = []
    before = load_average()
    for index in range(BROWSER_RUNS):
        print("== the browser as a phone, run %d of %d" % (index + 1, BROWSER_RUNS), flush=True)
        try:
            done = subprocess.run(["node", str(ROOT / "tools" / "web" / "frame-rate.mjs"), str(site), str(modules),
                                   str(BROWSER_SECONDS)], cwd=ROOT, capture_output=True, text=True, timeout=600)
            text = done.stdout + done.stderr
        except subprocess.TimeoutExpired:
            text = ""
        run = parse_frame_rate(text)
        if run is None:
            print("bench_report: the browser run printed no frame rate:\n" + text[-2000:], file=sys.stderr)
        else:
            runs.append(run)
    return {"runs": runs, "load_before": before, "load_after": load_average()}


def browser_section(browser):
    """The browser's frame rate as a phone, with its aim."""
    lines = ["## The browser as a phone", "",
             "The browser build in headless Chromium (SwiftShader's software WebGL) at 800x480 CSS pixels with a "
             "device pixel ratio of 2, the demo playing Level 1 with the quality automatic: the page's animation "
             "frames over %d s once the level is in play, in each of %d runs (`node tools/web/frame-rate.mjs "
             "build/web/site build/web-test/node_modules`)." % (BROWSER_SECONDS, BROWSER_RUNS), ""]
    if browser is None:
        return lines + ["Not run.", ""]
    if "skipped" in browser:
        return lines + ["Not measured: %s." % browser["skipped"], "",
                        "| aim | measured | |", "| --- | --- | --- |",
                        "| the browser as a phone: >= %s frames a second | n/a | not measured |" % fmt(BROWSER_AIM_FPS), ""]
    runs = browser["runs"]
    lines += ["| run | frames a second | game frames a second | automatic pick | one lit pass, at | canvas drawn |",
              "| --- | --- | --- | --- | --- | --- |"]
    for index, r in enumerate(runs):
        lines.append("| %d | %s | %s | %s | %s ms, %s | %s |" % (
            index + 1, fmt(r["fps"], 1), fmt(r["game_fps"], 1), r.get("quality", "?"), fmt(r.get("lit_pass_ms")),
            r.get("drawable", "?"), r.get("canvas", "?")))
    fps = statistics.median(r["fps"] for r in runs) if runs else None
    lines += ["", "Load average before, after: %s, %s" % (browser.get("load_before"), browser.get("load_after")), "",
              "| aim | measured | |", "| --- | --- | --- |",
              "| the browser as a phone: >= %s frames a second (median of the runs) | %s | %s |" % (
                  fmt(BROWSER_AIM_FPS), fmt(fps, 1) if fps is not None else "n/a",
                  verdict(fps, BROWSER_AIM_FPS, lower_is_better=False)), ""]
    return lines


def run_game(build, args, data):
    """Runs the game itself once; returns (wall seconds, peak resident MB, exit status)."""
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    begin = time.monotonic()
    child = subprocess.Popen([str(build / "ironshift"), "--data-dir", str(data), *args], env=env, cwd=ROOT,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    return time.monotonic() - begin, usage.ru_maxrss / 1024.0, child.returncode


def game_figures(build, results):
    """The whole program, as a player starts it: offscreen, so without a display."""
    if not (build / "ironshift").exists():
        return {}
    data = results / "game-data"
    shutil.rmtree(data, ignore_errors=True)
    print("== the game: start-up to the main menu, and the level scene for 600 frames", flush=True)
    starts = sorted(run_game(build, ["--offscreen", "--scene", "MainMenu3", "--frames", "1"], data)[0] for _ in range(5))
    wall, rss, status = run_game(build, ["--offscreen", "--scene", "The City 1", "--frames", "600"], data)
    return {"startup_s": starts[len(starts) // 2], "level_wall_s": wall, "level_rss_mb": rss, "level_status": status}


def index_results(runs):
    """{benchmark name as printed: its JSON entry}, across programs."""
    found = {}
    for run in runs.values():
        for b in (run["json"] or {}).get("benchmarks", []):
            if b.get("run_type", "iteration") == "iteration" and not b.get("error_occurred"):
                found[b["name"]] = b
    return found


def first(found, prefix):
    for name, b in found.items():
        if name == prefix or name.startswith(prefix + "/"):
            return b
    return None


def fmt(value, digits=2):
    if value is None:
        return "n/a"
    if abs(value) >= 100 or float(value).is_integer():
        return "%.0f" % value
    if value != 0 and abs(value) < 0.01:
        return "%.3g" % value  # rates in seconds and the like: keep their figures
    return ("%." + str(digits) + "f") % value


def verdict(value, aim, lower_is_better=True):
    if value is None:
        return "not measured"
    met = value <= aim if lower_is_better else value >= aim
    return "met" if met else "**missed**"


def headline(found, game, cores2):
    """Rows of (figure, measured, aim, verdict) for the figures the game is held to."""
    rows = []
    c = lambda b, k: (b or {}).get(k)

    sim = first(found, "LevelFrame")
    rows.append(("Simulated frame, headless, Level 10, 3,600 frames played with input (the demo pilot walks the "
                 "robot, drives the car, fires): median", fmt(c(sim, "frame_ms_median"), 3) + " ms", "", ""))
    rows.append(("Simulated frame: 99th percentile", fmt(c(sim, "frame_ms_p99"), 3) + " ms", "< 2 ms",
                 verdict(c(sim, "frame_ms_p99"), 2.0)))

    render = first(found, "LevelSceneFrame")
    rows.append(("Rendered frame, offscreen 1280x720, every core (software GL): median",
                 fmt(c(render, "frame_ms_median")) + " ms", "< 16.7 ms", verdict(c(render, "frame_ms_median"), 16.7)))
    rows.append(("Rendered frame, every core: 99th percentile", fmt(c(render, "frame_ms_p99")) + " ms", "", ""))
    rows.append(("Rendered frame: draw calls", fmt(c(render, "draw_calls"), 0), "", ""))
    for size, _, settings in TWO_CORE_RUNS:
        b = frame_entry(cores2.get(size))
        label = "Rendered frame on two cores (LP_NUM_THREADS=2, taskset -c %s), %s" % (TWO_CORES, size)
        if settings:
            rows.append((label + ": median", fmt(c(b, "frame_ms_median")) + " ms", "", ""))
            rows.append((label + ": against one lit full-screen pass", "x" + fmt(c(b, "ratio_to_baseline")), "", ""))
            rows.append((label + ": peak resident memory", fmt(c(b, "peak_rss_mb"), 0) + " MB", "", ""))
            continue
        if size == TWO_CORE_SIZES[0]:
            rows.append((label + ": median", fmt(c(b, "frame_ms_median")) + " ms", "<= 16.7 ms",
                         verdict(c(b, "frame_ms_median"), 16.7)))
        else:
            rows.append((label + ": median", fmt(c(b, "frame_ms_median")) + " ms", "", ""))
        rows.append((label + ": 99th percentile", fmt(c(b, "frame_ms_p99")) + " ms", "", ""))
        base = c(b, "baseline_ms_median")
        ratio = c(b, "ratio_to_baseline")
        rows.append((label + ": against one lit full-screen pass on the same context (%s ms)" % fmt(base),
                     "x" + fmt(ratio), "<= 1.6" if size == TWO_CORE_SIZES[0] else "",
                     verdict(ratio, 1.6) if size == TWO_CORE_SIZES[0] else ""))
        rows.append((label + ": peak resident memory", fmt(c(b, "peak_rss_mb"), 0) + " MB", "<= 150 MB",
                     verdict(c(b, "peak_rss_mb"), 150.0)))

    scaling = sorted((b for n, b in found.items() if n.startswith("TrafficScaling/")), key=lambda b: b.get("cars", 0))
    for b in scaling:
        rows.append(("Simulated frame with %d traffic cars: median" % round(b.get("cars", 0)),
                     "%s ms (%s us per car)" % (fmt(b.get("frame_ms_median"), 3), fmt(b.get("us_per_car"), 2)), "", ""))
    marginal = marginal_costs(scaling)
    if len(marginal) == 2 and marginal[0][2] > 0:
        growth = marginal[1][2] / marginal[0][2]
        rows.append(("Cost of one more car, %d-%d vs %d-%d cars" % (marginal[1][0], marginal[1][1], marginal[0][0],
                                                                    marginal[0][1]),
                     "%s vs %s us (x%s)" % (fmt(marginal[1][2]), fmt(marginal[0][2]), fmt(growth)), "linear (about x1)",
                     "met" if growth < 1.5 else "**missed**"))

    load = first(found, "LevelLoad")
    rows.append(("Loading the level scene, file to first frame (headless): median", fmt(c(load, "ms_median"), 1) + " ms",
                 "< 100 ms", verdict(c(load, "ms_median"), 100.0)))
    rendered_load = first(found, "LevelLoadRendered")
    rows.append(("Loading the level scene, file to first drawn frame: median",
                 fmt(c(rendered_load, "ms_median"), 1) + " ms", "", ""))
    startup = first(found, "MainMenuStartup")
    rows.append(("Start-up to the first main-menu frame (drawn): median", fmt(c(startup, "ms_median"), 1) + " ms",
                 "<= 200 ms", verdict(c(startup, "ms_median"), 200.0)))

    if game.get("startup_s") is not None:
        ms = game["startup_s"] * 1000.0
        rows.append(("Start-up, the whole program: launch to exit after the first main-menu frame, offscreen: median of 5",
                     fmt(ms, 0) + " ms", "<= 200 ms", verdict(ms, 200.0)))
    if game.get("level_rss_mb") is not None:
        rows.append(("Peak resident memory, the program offscreen in the level scene (Level 1, as it starts there) for 600 frames",
                     fmt(game["level_rss_mb"], 0) + " MB (%s ms a frame, launch to exit)" % fmt(game["level_wall_s"] * 1000.0 / 600),
                     "< 150 MB", verdict(game["level_rss_mb"], 150.0)))

    rss_render = c(render, "peak_rss_mb")
    rss_sim = c(sim, "peak_rss_mb")
    rows.append(("Peak resident memory, level drawn (GL driver included)", fmt(rss_render, 0) + " MB", "< 150 MB",
                 verdict(rss_render, 150.0)))
    rows.append(("Peak resident memory, level headless after 3,600 frames", fmt(rss_sim, 0) + " MB", "< 150 MB",
                 verdict(rss_sim, 150.0)))

    physics = first(found, "EngineOverBare")
    rows.append(("Physics step, engine / bare Bullet (same bodies)",
                 "%s (%s vs %s us)" % (fmt(c(physics, "ratio")), fmt(c(physics, "engine_us"), 0), fmt(c(physics, "bare_us"), 0)),
                 "< 1.2", verdict(c(physics, "ratio"), 1.2)))
    return rows


def marginal_costs(scaling):
    """[(cars from, cars to, us per added car)] between neighbouring runs of TrafficScaling."""
    out = []
    for a, b in zip(scaling, scaling[1:]):
        added = b.get("cars", 0) - a.get("cars", 0)
        if added > 0:
            out.append((round(a["cars"]), round(b["cars"]),
                        (b["frame_ms_median"] - a["frame_ms_median"]) * 1000.0 / added))
    return out


PASS_ORDER = ["shadow_map", "minimap_city_layer", "minimap", "opaque", "sky", "transparent", "effects", "upscale",
              "widgets"]


def passes_of(b):
    """[(pass, screens of fragments or None, draw calls or None, instances or None)] from a frame entry."""
    names = set()
    for key in b:
        for prefix in ("screens_", "draws_", "instances_"):
            if key.startswith(prefix):
                names.add(key[len(prefix):])
    order = lambda n: (PASS_ORDER.index(n) if n in PASS_ORDER else len(PASS_ORDER), n)
    return [(n, b.get("screens_" + n), b.get("draws_" + n), b.get("instances_" + n)) for n in sorted(names, key=order)]


def where_the_time_goes(found, cores2, now):
    """The section written from this run's counters."""
    lines = ["## Where the time goes", "",
             "Written from this run (%s); every figure here is measured. Fragments are fragment-shader "
             "invocations from pipeline-statistics queries over a few extra frames, as screens' worth of "
             "the frame's pixels; draw calls and instances (mesh instances drawn after culling) are per frame; "
             "main-thread time is the CPU time of the thread that steps the world and issues the GL calls." % now, ""]
    entries = [("every core, 1280x720", first(found, "LevelSceneFrame"))]
    entries += [("two cores, %s" % label, frame_entry(cores2.get(label))) for label, _, _ in TWO_CORE_RUNS]
    entries = [(label, b) for label, b in entries if b]
    if not entries:
        return lines + ["The rendered-frame bench did not run.", ""]
    lines += ["| | " + " | ".join(label for label, _ in entries) + " |",
              "| --- |" + " --- |" * len(entries)]
    rowspec = [("frame, median (frames as the program runs them, one in flight)", "frame_ms_median", " ms"),
               ("frame, 99th percentile (swap to swap)", "frame_ms_p99", " ms"),
               ("one frame on its own, step to end of drawing, median", "latency_ms_median", " ms"),
               ("one lit full-screen pass, median", "baseline_ms_median", " ms"),
               ("frame / that pass", "ratio_to_baseline", ""), ("main thread per frame", "main_thread_ms", " ms"),
               ("CPU of every thread per frame (frame and pass)", "cpu_ms_all_threads", " ms"),
               ("CPU of every thread, the frame's blocks alone", "cpu_ms_frame", " ms"),
               ("CPU of every thread, the pass's blocks alone", "cpu_ms_baseline", " ms"),
               ("frame / that pass, in CPU time (steadier on a shared machine)", "cpu_ratio_to_baseline", ""),
               ("draw calls", "draw_calls", ""), ("mesh instances before culling", "instances", ""),
               ("peak resident memory", "peak_rss_mb", " MB")]
    for title, key, unit in rowspec:
        lines.append("| %s | " % title + " | ".join(fmt(b.get(key)) + unit for _, b in entries) + " |")
    lines.append("")
    label, b = entries[1] if len(entries) > 1 else entries[0]
    rows = passes_of(b)
    if rows:
        counted = b.get("fragments_counted", 0) == 1
        total = sum(s for _, s, _, _ in rows if s)
        lines += ["Per pass (%s):" % label, "", "| pass | fragments (screens) | draw calls | instances drawn |",
                  "| --- | --- | --- | --- |"]
        for name, screens, draws, inst in rows:
            lines.append("| %s | %s | %s | %s |" % (name.replace("_", " "), fmt(screens) if counted else "not counted",
                                                     fmt(draws, 1), fmt(inst, 0)))
        if counted:
            lines.append("| all | %s | | |" % fmt(total))
        lines.append("")
        if not counted:
            lines += ["The driver has no pipeline-statistics queries, so fragments were not counted.", ""]
        else:
            biggest = max((r for r in rows if r[1]), key=lambda r: r[1])
            lines += ["The largest share of the fragments is the %s pass (%s of %s screens). The frame on two cores "
                      "takes %s ms, %s of CPU time on the main thread; the rest is the GL driver's threads shading." % (
                          biggest[0].replace("_", " "), fmt(biggest[1]), fmt(total), fmt(b.get("frame_ms_median")),
                          fmt(b.get("main_thread_ms")) + " ms"), ""]
    return lines


def look_cost(found, cores2):
    """The fuller look against the plain one (RenderList::setDetail(false)), from this run's pairs."""
    lines = ["## The fuller look's cost", "",
             "From this run: RenderFrameBench draws Level 10 with the fuller look (`LevelSceneFrame`) and then, "
             "in the same process, with it switched off (`LevelScenePlainLookFrame`: no lit windows, lamp pools, "
             "headlight beams, snowfall, sun disc, fire, sparks, rocket trails or model trim). The aim is the "
             "1280x720 frame on every core within x1.25 of the plain one; the CPU time of every thread is the "
             "steadier figure on a shared machine.", ""]
    pairs = [("every core, 1280x720", first(found, "LevelSceneFrame"), first(found, "LevelScenePlainLookFrame"))]
    pairs += [("two cores, %s" % label, frame_entry(cores2.get(label)),
               frame_entry(cores2.get(label), "LevelScenePlainLookFrame"))
              for label, _, _ in TWO_CORE_RUNS]
    pairs = [(label, full, plain) for label, full, plain in pairs if full and plain]
    if not pairs:
        return lines + ["The plain look was not measured in this run.", ""]
    ratio = lambda full, plain, key: (full[key] / plain[key]) if full.get(key) and plain.get(key) else None
    lines += ["| | full look, median | plain look, median | ratio | CPU of every thread, ratio | instances before "
              "culling (full / plain) | aim |", "| --- | --- | --- | --- | --- | --- | --- |"]
    for index, (label, full, plain) in enumerate(pairs):
        r = ratio(full, plain, "frame_ms_median")
        aim = "<= x1.25: %s" % verdict(r, 1.25) if index == 0 else ""
        lines.append("| %s | %s ms | %s ms | x%s | x%s | %s / %s | %s |" % (
            label, fmt(full.get("frame_ms_median")), fmt(plain.get("frame_ms_median")), fmt(r),
            fmt(ratio(full, plain, "cpu_ms_frame")), fmt(full.get("instances"), 0), fmt(plain.get("instances"), 0), aim))
    return lines + [""]


KNOWN_KEYS = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
              "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "error_occurred",
              "error_message", "aggregate_name", "aggregate_unit", "big_o", "rms", "complexity_n"}


def every_figure(runs):
    lines = []
    for program, run in runs.items():
        lines.append("### %s" % program)
        lines.append("")
        if not run["ok"]:
            lines.append("The program failed or wrote no results.")
            lines.append("")
        lines.append("Ran in %.1f s." % run["seconds"])
        lines.append("")
        benchmarks = (run["json"] or {}).get("benchmarks", [])
        if not benchmarks:
            continue
        lines.append("| benchmark | time | CPU | iterations | counters |")
        lines.append("| --- | --- | --- | --- | --- |")
        for b in benchmarks:
            if b.get("error_occurred"):
                lines.append("| %s | error: %s | | | |" % (b["name"], b.get("error_message", "")))
                continue
            unit = b.get("time_unit", "")
            if "big_o" in b:
                lines.append("| %s | fit: O(%s), coefficient %s %s | | | |" % (
                    b["name"], b["big_o"].strip("()") or "1", fmt(b.get("real_coefficient"), 3), unit))
                continue
            if "rms" in b:
                lines.append("| %s | fit error %s %% | | | |" % (b["name"], fmt(b["rms"] * 100.0, 1)))
                continue
            counters = ", ".join("%s %s" % (k, fmt(v, 3)) for k, v in b.items()
                                 if k not in KNOWN_KEYS and isinstance(v, (int, float)))
            lines.append("| %s | %s %s | %s %s | %s | %s |" % (
                b["name"], fmt(b.get("real_time"), 3), unit, fmt(b.get("cpu_time"), 3), unit,
                b.get("iterations", ""), counters))
        lines.append("")
    return lines


def machine(runs):
    context = next((r["json"]["context"] for r in runs.values() if r["json"]), {})
    cpu = "unknown"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    renderer = "Mesa's software renderer (llvmpipe) through SDL's offscreen driver"
    return [
        "- Cores: %s (`nproc`: %s; other work may share them)" % (context.get("num_cpus", os.cpu_count()), os.cpu_count()),
        "- CPU: %s, %s MHz" % (cpu, context.get("mhz_per_cpu", "?")),
        "- System: %s %s, Python %s" % (platform.system(), platform.release(), platform.python_version()),
        "- Build: release preset (benchmark library built as %s)" % context.get("library_build_type", "?"),
        "- GL: %s" % renderer,
        "- Load average at the start: %s" % context.get("load_avg", "?"),
    ]


def machine_load(load_start, load_end):
    return ["- Load average (1, 5, 15 min) as the report's runs began and ended: %s, %s" % (load_start, load_end)]


def git_commit():
    try:
        return subprocess.check_output(["git", "rev-parse", "--short", "HEAD"], cwd=ROOT, text=True).strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def draw_plot(results, target):
    """Draws the level scene's frame times; returns None or the reason it was not drawn."""
    sim = results / "LevelFrame.frames.csv"
    render = results / "LevelSceneFrame.frames.csv"
    if not sim.exists() and not render.exists():
        return "no frame times were written"
    gnuplot = shutil.which("gnuplot")
    if gnuplot is None:
        return "gnuplot is not installed (tools/install-deps.sh installs gnuplot-nox)"
    script = [
        "set terminal pngcairo size 1200,800 font 'DejaVu Sans,10'",
        "set output '%s'" % target,
        "set datafile separator ','",
        "set key top right",
        "set grid ytics",
        "set autoscale xfix",
        "set multiplot layout 2,1 title 'The City 1, Level 10: frame times'",
    ]
    if sim.exists():
        script += [
            "set title 'Simulated frame, headless (3,600 frames of 1/60 s)'",
            "set xlabel 'frame'", "set ylabel 'ms'", "set yrange [0:*]",
            "plot '%s' every ::1 using 1:2 with lines lw 1 lc rgb '#1f77b4' title 'frame', "
            "2 with lines dt 2 lw 2 lc rgb '#d62728' title 'aim for the 99th percentile (2 ms)'" % sim,
        ]
    two = results / "LevelSceneFrame-2cores-1280x720.frames.csv"
    if render.exists():
        extra = (", '%s' every ::1 using 1:2 with lines lw 1 lc rgb '#9467bd' title 'frame, two cores'" % two
                 if two.exists() else "")
        script += [
            "set title 'Rendered frame, offscreen 1280x720, software GL (simulation + 3D + widgets)'",
            "set xlabel 'frame'", "set ylabel 'ms'", "set yrange [0:*]",
            "plot '%s' every ::1 using 1:2 with lines lw 1 lc rgb '#2ca02c' title 'frame, every core'%s, "
            "16.7 with lines dt 2 lw 2 lc rgb '#d62728' title 'aim for the median (16.7 ms)'" % (render, extra),
        ]
    script.append("unset multiplot")
    status = subprocess.run([gnuplot], input="\n".join(script) + "\n", text=True).returncode
    return None if status == 0 else "gnuplot failed"


def write_report(runs, found, game, cores2, plot_problem, target, plays=None, load_start=None, browser=None):
    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    lines = ["# Benchmark report", "",
             "Written by `make bench` (tools/bench_report.py) at %s from commit %s. Every figure below is "
             "as measured on this machine; the aims are the game's frame budget." % (now, git_commit()), "",
             "## Machine", ""] + machine(runs) + machine_load(load_start, load_average()) + ["", "## The figures the game is held to", "",
                                                  "| figure | measured | aim | |", "| --- | --- | --- | --- |"]
    lines += ["| %s | %s | %s | %s |" % row for row in headline(found, game, cores2)]
    lines += [""]
    if plot_problem is None:
        lines += ["![Frame times of the level scene](%s)" % PLOT_NAME, ""]
    else:
        lines += ["The frame-time plot was not drawn: %s." % plot_problem, ""]
    if plays:
        lines += play_section(plays)
    lines += browser_section(browser)
    lines += where_the_time_goes(found, cores2, now)
    lines += look_cost(found, cores2)
    # Text written by hand (dated by its authors, not measured in this run), then any extra
    # sections others add as bench/sections/*.md, in name order.
    notes = ROOT / "bench" / "notes.md"
    if notes.exists():
        lines += [notes.read_text().rstrip(), ""]
    for section in sorted((ROOT / "bench" / "sections").glob("*.md")):
        lines += [section.read_text().rstrip(), ""]
    two = {"RenderFrameBench on two cores, %s" % label: run for label, run in cores2.items()}
    lines += ["## Every figure", ""] + every_figure({**runs, **two})
    target.write_text("\n".join(lines).rstrip() + "\n")


def update_readme(found, game, cores2, readme):
    text = readme.read_text()
    if README_BEGIN not in text or README_END not in text:
        print("bench_report: %s has no figures section; left as it is" % readme, file=sys.stderr)
        return
    block = [README_BEGIN, "", "| figure | measured | aim | |", "| --- | --- | --- | --- |"]
    block += ["| %s | %s | %s | %s |" % row for row in headline(found, game, cores2)]
    block += ["", "Machine, every figure and the frame-time plot: [bench/report.md](bench/report.md).", "", README_END]
    head, rest = text.split(README_BEGIN, 1)
    tail = rest.split(README_END, 1)[1]
    readme.write_text(head + "\n".join(block) + tail)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build" / "release"), help="the release build tree")
    parser.add_argument("--no-readme", action="store_true", help="leave README.md as it is")
    parser.add_argument("--play-only", action="store_true", help="only the play runs, printed, no report written")
    parser.add_argument("--web", default=str(ROOT / "build" / "web" / "site"), help="the browser build's site folder (empty: its build failed)")
    parser.add_argument("--web-modules", default=str(ROOT / "build" / "web-test" / "node_modules"),
                        help="the node_modules folder with puppeteer-core")
    parser.add_argument("extra", nargs="*", help="arguments for every benchmark program")
    args = parser.parse_args()

    build = pathlib.Path(args.build)
    results = build / "bench-results"
    results.mkdir(parents=True, exist_ok=True)
    for stale in results.glob("*.frames.csv"):
        stale.unlink()
    begin = time.monotonic()
    load_start = load_average()
    plays = play_runs(build, results, args.extra)
    if args.play_only:
        print("\n".join(play_section(plays)))
        return 0
    runs = run_programs(build, results, args.extra)
    found = index_results(runs)
    cores2 = two_core_runs(build, results, args.extra)
    game = game_figures(build, results)
    browser = browser_runs(pathlib.Path(args.web) if args.web else None, pathlib.Path(args.web_modules))

    moved = drifted(plays)
    if moved:
        print("bench_report: the baseline drifted beyond x%s under %s: the machine is too loaded for these figures "
              "(load average %s at the start, %s now); bench/report.md is left as it is" % (
                  fmt(DRIFT_BAND), ", ".join("%s (x%s)" % (label, fmt(d)) for label, d in moved), load_start,
                  load_average()), file=sys.stderr)
        return 3
    plot_problem = draw_plot(results, ROOT / "bench" / PLOT_NAME)
    write_report(runs, found, game, cores2, plot_problem, ROOT / "bench" / "report.md", plays, load_start, browser)
    if not args.no_readme:
        update_readme(found, game, cores2, ROOT / "README.md")
    print("bench_report: wrote bench/report.md in %.0f s%s" % (
        time.monotonic() - begin, "" if plot_problem else " and bench/" + PLOT_NAME))
    failed = [name for name, run in runs.items() if not run["ok"]]
    failed += ["RenderFrameBench on two cores, " + label for label, run in cores2.items() if not run["ok"]]
    failed += ["RenderFrameBench in play, " + label for label, run in plays.items() if not run["ok"]]
    if not args.web:
        failed.append("the browser build")
    if "runs" in browser and len(browser["runs"]) < BROWSER_RUNS:
        failed.append("the browser's frame rate (%d of %d runs)" % (len(browser["runs"]), BROWSER_RUNS))
    if failed:
        print("bench_report: failed: " + ", ".join(failed), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
