// The page's budgets, measured in Debian's Chromium (headless, as a phone,
// on loopback) and printed against their limits; exits 1 when one is over.
//   node bench/web/page.mjs          (after the web build: cmake --build --preset web)
// - size: every file the page loads (and its service worker caches), brotli
//   at its best, at most 350 KiB together;
// - first frame: from navigation to the first drawn frame, a fresh visit (no
//   cached copy), at most 1 s (the median of five visits); and the art
//   painted and the game ready at most 800 ms after navigation;
// - frame callback: what the page's one frame callback costs on average
//   while the forty birds of a twelve-branch level fly in, at most 0.7 ms of
//   the page thread's processor time (Chromium's trace gives each animation
//   frame's thread time: the callback, the page's loop around it and the
//   tests' bookkeeping after it, so a little more than the callback). Its
//   wall time is printed beside it: on a machine other work shares, a wall
//   time is mostly the waits for a processor;
// - frame rate: a steady 60 frames a second, read from the page's own frame
//   times (the mean interval within 5 % of 1/60 s, and few long frames).
// - idle-time work: the page renders its sounds between frames, in calls of
//   the idle time left (at most 10 ms); none runs more than 10 ms past it.
// Also printed: the longest frame from the one that builds the scene (the
// last start-up step) through the level's first seconds, read from the
// page's animation frames. Then, for each phone profile (bench/web/profiles.mjs),
// met or missed: a first visit's bytes, the first frame showing the art,
// the frame interval while forty birds fly.
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { brotliCompressSync, constants } from "node:zlib";
import { loadavg, tmpdir } from "node:os";
import {
  launchPhone, serveSite, siteDir, state, testSiteDir, waitState,
} from "../../tests/web/browser.mjs";
import { reportProfiles } from "./profiles.mjs";

const KIB = 1024;
// An idle-time call may run past its time by a short step, or by readying a
// finished track on the device (3-7 ms on a busy machine); a step of tens of
// milliseconds would hold up the next frame.
const budgets = {
  bytes: 350 * KIB, firstFrameMs: 1000, readyMs: 800, callbackMs: 0.7, fps: 60, idleOverrunMs: 10,
};
// Level 136 (index 135): twelve branches, forty birds.
const TWELVE_BRANCH_LEVEL = 135;
let over = 0;

function report(name, value, limit, unit, ok, extra = "") {
  if (!ok) ++over;
  console.log(`${ok ? "ok  " : "OVER"} ${name}: ${value}${unit} (budget ${limit}${unit})${extra}`);
}

function files(dir) {
  return readdirSync(dir).flatMap((f) => {
    const p = join(dir, f);
    return statSync(p).isDirectory() ? files(p) : [p];
  });
}

// Sizes.
let total = 0;
// (The precompressed copies beside them are what a browser is sent of these;
// the screenshots are for the browser's install card alone:
// the page never loads them and its offline copy leaves them out.)
const loaded = (f) => !/\.(br|gz)$/.test(f) && !relative(siteDir, f).startsWith("screenshots/");
for (const file of files(siteDir).filter(loaded).sort()) {
  const raw = readFileSync(file);
  const br = brotliCompressSync(raw, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  total += br;
  console.log(`     ${relative(siteDir, file)}: ${raw.length} bytes, ${br} brotli`);
}
report("everything the page loads, brotli", (total / KIB).toFixed(1), budgets.bytes / KIB, " KiB",
       total <= budgets.bytes);

// The timings on the tests' build, which can read the game.
const site = await serveSite(testSiteDir);
const { browser } = await launchPhone();
const phoneContext = (b) => b.newContext({ viewport: { width: 390, height: 844 },
                                          deviceScaleFactor: 2, hasTouch: true, isMobile: true });
try {
  // First frame: five fresh visits.
  const firsts = [], readies = [];
  for (let i = 0; i < 5; ++i) {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    await page.goto(site.url + "index.html");
    await page.waitForFunction(() => window.perch !== undefined, null, { timeout: 30000 });
    const t = await page.evaluate(() => window.perchPage);
    firsts.push(t.firstFrameMs);
    readies.push(t.readyMs);
    await context.close();
  }
  const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
  report("first frame after navigation (median of 5)", median(firsts).toFixed(0), budgets.firstFrameMs,
         " ms", median(firsts) <= budgets.firstFrameMs,
         `; all ${firsts.map((v) => v.toFixed(0)).join(", ")} ms`);
  report("art painted and game ready after navigation (median of 5)", median(readies).toFixed(0),
         budgets.readyMs, " ms", median(readies) <= budgets.readyMs,
         `; all ${readies.map((v) => v.toFixed(0)).join(", ")} ms`);
  // One more visit under Chromium's trace: how much of that time the page's
  // thread worked (its tasks' thread time from navigation until the game was
  // ready), against the waits for a processor that a shared machine adds.
  {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    const traceDir = mkdtempSync(join(tmpdir(), "perch-bench-"));
    await browser.startTracing(page, { path: join(traceDir, "trace.json"), categories: [
      "devtools.timeline", "disabled-by-default-devtools.timeline", "blink.user_timing"] });
    await page.goto(site.url + "index.html");
    await page.waitForFunction(() => window.perch !== undefined, null, { timeout: 30000 });
    await browser.stopTracing();
    const readyMs = await page.evaluate(() => window.perchPage.readyMs);
    const trace = JSON.parse(readFileSync(join(traceDir, "trace.json"), "utf8")).traceEvents;
    rmSync(traceDir, { recursive: true, force: true });
    const ready = trace.find((e) => e.name === "perch-game-ready");
    const start = trace.find((e) => e.name === "navigationStart" && e.pid === ready?.pid &&
                                    /index\.html$/.test(e.args?.data?.documentLoaderURL ?? ""))?.ts;
    const worked = trace.filter((e) => e.name === "RunTask" && e.ph === "X" && e.pid === ready?.pid &&
                                       e.tid === ready?.tid && e.ts >= start && e.ts <= ready?.ts)
      .reduce((sum, e) => sum + (e.tdur ?? 0), 0) / 1000;
    console.log(`     that start-up's page thread worked ${ready ? worked.toFixed(0) : "?"} ms of the ` +
                `${readyMs.toFixed(0)} ms until the game was ready (Chromium's trace)`);
    await context.close();
  }

  // The forty birds' entry flight, and the frame rate around it.
  const context = await phoneContext(browser);
  // A store from before the checksum, in its full shape: the game reads it.
  await context.addInitScript((level) => {
    if (!window.localStorage.getItem("perch.prefs"))
      window.localStorage.setItem("perch.prefs",
        JSON.stringify({ floats: {}, ints: { level }, strings: {} }));
  }, TWELVE_BRANCH_LEVEL);
  // Every animation frame's time, from the page's start; and how long each
  // idle-time call (the page renders its sounds there) ran past the time it
  // had: what it has is the idle time left, less 2 ms, at most 10 ms.
  await context.addInitScript(() => {
    window.benchIdle = [];
    const ric = window.requestIdleCallback;
    if (ric)
      window.requestIdleCallback = (fn, options) => ric((deadline) => {
        const given = Math.max(1, Math.min(10, deadline.timeRemaining() - 2));
        const t = performance.now();
        fn(deadline);
        window.benchIdle.push({ ms: performance.now() - t, given });
      }, options);
    window.benchFrames = [];
    // When each frame callback runs (its argument may be a frame time from before a long task).
    const tick = () => { window.benchFrames.push(performance.now()); requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const page = await context.newPage();
  await page.goto(site.url + "index.html");
  await page.waitForFunction(() => window.perch !== undefined, null, { timeout: 30000 });
  await waitState(page, (s) => s.level === TWELVE_BRANCH_LEVEL, "level 136");
  await page.evaluate(() => window.perch.frameTimes());  // forget the start-up
  // Chromium's trace of the same seconds: each animation frame's wall and
  // thread time, and a mark that sets the trace's clock against the page's.
  const traceDir = mkdtempSync(join(tmpdir(), "perch-bench-"));
  await browser.startTracing(page, { path: join(traceDir, "trace.json"),
                                     categories: ["devtools.timeline", "blink.user_timing"] });
  const syncAt = await page.evaluate(() => performance.mark("perch-bench-sync").startTime);
  await page.waitForTimeout(8000);  // no calls into the page: its frames run undisturbed
  await browser.stopTracing();
  const t = await page.evaluate(() => window.perch.frameTimes());
  const trace = JSON.parse(readFileSync(join(traceDir, "trace.json"), "utf8")).traceEvents;
  rmSync(traceDir, { recursive: true, force: true });
  const birds = (await state(page)).stacks.reduce((n, b) => n + b.birds.length, 0);
  const most = Math.max(...t.flying);
  const busy = t.callbackMs.filter((_, i) => t.flying[i] === most);
  const mean = (v) => v.reduce((a, b) => a + b, 0) / v.length;
  // The animation frame that ran each busy callback: the one whose span holds
  // its start. The page's clock counts in steps of a tenth of a millisecond,
  // and the benchmark's own frame counter (benchFrames) runs as an animation
  // frame of its own just before it: of the frames near that start, the
  // longest is the game's.
  const sync = trace.find((e) => e.name === "perch-bench-sync");
  const frameEvents = trace.filter((e) => e.name === "FireAnimationFrame" && e.ph === "X" &&
                                          e.pid === sync?.pid && e.tdur !== undefined);
  const toPage = (us) => us / 1000 - sync.ts / 1000 + syncAt;
  const busyCpu = [];
  t.atMs.forEach((at, i) => {
    if (t.flying[i] !== most) return;
    const near = frameEvents.filter((f) => toPage(f.ts) <= at + 0.11 &&
                                           at <= toPage(f.ts + f.dur) + 0.11);
    if (!near.length) return;
    const e = near.reduce((x, y) => (y.dur > x.dur ? y : x));
    busyCpu.push(e.tdur / 1000);
  });
  const cpu = busyCpu.length ? mean(busyCpu) : Infinity;
  report(`frame callback while ${most} of ${birds} birds fly, processor time (mean of ` +
         `${busyCpu.length} of ${busy.length} frames found in the trace)`,
         cpu.toFixed(3), budgets.callbackMs, " ms", cpu <= budgets.callbackMs,
         `; wall time ${mean(busy).toFixed(3)} ms (over all ${t.callbackMs.length} frames ` +
           `${mean(t.callbackMs).toFixed(3)} ms, slowest ${Math.max(...t.callbackMs).toFixed(2)} ms)`);
  const intervals = t.intervalMs.slice(1);
  const fps = 1000 / mean(intervals);
  const long = intervals.filter((ms) => ms > 1.5 * (1000 / 60)).length;
  report(`frame rate over ${(intervals.reduce((a, b) => a + b, 0) / 1000).toFixed(1)} s`,
         fps.toFixed(1), budgets.fps, " fps",
         Math.abs(fps - budgets.fps) <= budgets.fps * 0.05 && long <= intervals.length / 100,
         `; ${long} of ${intervals.length} frames longer than 25 ms, longest ` +
           `${Math.max(...intervals).toFixed(1)} ms`);
  const { frames, readyMs, idle } = await page.evaluate(
    () => ({ frames: window.benchFrames, readyMs: window.perchPage.readyMs, idle: window.benchIdle }));
  const overrun = Math.max(0, ...idle.map((c) => c.ms - c.given));
  report(`idle-time work (${idle.length} calls, ${idle.reduce((a, c) => a + c.ms, 0).toFixed(0)} ms ` +
         `in all): the longest run past its time`, overrun.toFixed(1), budgets.idleOverrunMs, " ms",
         overrun <= budgets.idleOverrunMs,
         `; longest call ${Math.max(0, ...idle.map((c) => c.ms)).toFixed(1)} ms`);
  // The frames that end once the game is ready, for 5 s: the first of them
  // is the start-up step that built the scene.
  let longest = 0, at = 0;
  for (let i = 1; i < frames.length; ++i)
    if (frames[i] >= readyMs && frames[i] <= readyMs + 5000 && frames[i] - frames[i - 1] > longest)
      longest = frames[i] - frames[i - 1], at = frames[i] - readyMs;
  console.log(`     longest frame from the scene's start-up step through 5 s of play: ` +
              `${longest.toFixed(0)} ms (ending ${at.toFixed(0)} ms after the game was ready)`);
  await context.close();

  // What each phone profile gets.
  over += await reportProfiles(browser, TWELVE_BRANCH_LEVEL);
} finally {
  await browser.close();
  await site.close();
}
// Software WebGL shares the processors: the figures above depend on what else runs.
console.log(`     load average ${loadavg().map((v) => v.toFixed(1)).join(" ")} on this machine`);
process.exit(over ? 1 : 0);
