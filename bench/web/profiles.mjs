// What each phone profile gets of the page (bench/web/page.mjs prints it):
// the bytes a first visit moves (the page a player gets, every request the
// server answered until the offline copy is made: each file once,
// compressed), the time from navigation until the first frame that shows the
// game's art (the scene built and drawn), and the interval between frames
// while the forty birds of a twelve-branch level fly in (the tests' build,
// which reads the birds in the air). The canvas draws at most twice its CSS
// size, so a pixel ratio of 3 costs what 2 does.
import { launchPhone, serveSite, siteDir, testSiteDir, waitState } from "../../tests/web/browser.mjs";

export const profiles = [
  { name: "phone 390x844 @3", width: 390, height: 844, ratio: 3 },
  { name: "small phone 360x640 @2", width: 360, height: 640, ratio: 2 },
  { name: "large phone 412x915 @2.6", width: 412, height: 915, ratio: 2.625 },
  { name: "tablet 820x1180 @2", width: 820, height: 1180, ratio: 2 },
  { name: "landscape phone 844x390 @3", width: 844, height: 390, ratio: 3 },
];

const KIB = 1024;
export const profileBudgets = { firstVisitBytes: 400 * KIB, artMs: 1500, fps: 60 };

// A first visit at `screen`: what the server sent (each path once, or a
// path asked twice is named), and when the art was first drawn.
async function firstVisit(browser, site, screen) {
  const { context } = await launchPhone(browser, screen);
  const page = await context.newPage();
  const mark = site.requests.length;
  const started = page.waitForEvent("console", {
    predicate: (m) => m.text().startsWith("perch: started"), timeout: 30000 });
  await page.goto(site.url + "index.html");
  await started;
  const artMs = await page.evaluate(() => window.perchPage.readyMs);
  // The offline copy made: every file the worker caches has been asked for.
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const key = (await caches.keys()).find((n) => n.startsWith("perch-"));
    await caches.open(key);
  });
  await context.close();
  const sent = site.requests.slice(mark);
  const count = new Map();
  for (const r of sent) count.set(r.path, (count.get(r.path) || 0) + 1);
  const twice = [...count].filter(([, n]) => n > 1).map(([p, n]) => `${p} ×${n}`);
  const plain = sent.filter((r) => r.bytes > 4 * KIB && !r.encoding && !/\.png$/.test(r.path))
    .map((r) => r.path);
  return { artMs, bytes: sent.reduce((a, r) => a + r.bytes, 0), requests: sent.length, twice, plain };
}

// The frames while the most birds fly at `screen` on the level at `levelIndex`.
async function flight(browser, site, screen, levelIndex) {
  const { context } = await launchPhone(browser, screen);
  await context.addInitScript((level) => {
    if (!window.localStorage.getItem("perch.prefs"))
      window.localStorage.setItem("perch.prefs",
        JSON.stringify({ floats: {}, ints: { level }, strings: {} }));
  }, levelIndex);
  const page = await context.newPage();
  await page.goto(site.url + "index.html");
  await page.waitForFunction(() => window.perch !== undefined, null, { timeout: 30000 });
  await waitState(page, (s) => s.level === levelIndex, `level ${levelIndex + 1}`);
  await page.evaluate(() => window.perch.frameTimes());  // forget the start-up
  await page.waitForTimeout(6000);  // no calls into the page: its frames run undisturbed
  const t = await page.evaluate(() => window.perch.frameTimes());
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return `${c.width}x${c.height}`;
  });
  await context.close();
  const most = Math.max(...t.flying);
  // The time up to each frame that drew the most birds in the air.
  const busy = t.intervalMs.filter((_, i) => i > 0 && t.flying[i] === most);
  const mean = busy.reduce((a, b) => a + b, 0) / Math.max(1, busy.length);
  return { most, frames: busy.length, meanMs: mean, longestMs: Math.max(0, ...busy), canvas };
}

let missed = 0;
function report(name, value, limit, unit, ok, extra = "") {
  if (!ok) ++missed;
  console.log(`${ok ? "met   " : "missed"} ${name}: ${value}${unit} (at most ${limit}${unit})${extra}`);
}

// Measures every profile and prints each figure with met or missed; answers
// how many were missed.
export async function reportProfiles(browser, levelIndex) {
  missed = 0;
  const shipped = await serveSite(siteDir);
  const tests = await serveSite(testSiteDir);
  try {
    for (const screen of profiles) {
      const visit = await firstVisit(browser, shipped, screen);
      report(`${screen.name}: a first visit moves`, (visit.bytes / KIB).toFixed(1),
             profileBudgets.firstVisitBytes / KIB, " KiB",
             visit.bytes <= profileBudgets.firstVisitBytes && !visit.twice.length &&
               !visit.plain.length,
             `; ${visit.requests} requests` +
               (visit.twice.length ? `, asked again: ${visit.twice.join(", ")}` : ", each file once") +
               (visit.plain.length ? `, uncompressed: ${visit.plain.join(", ")}` : ", compressed"));
      report(`${screen.name}: first frame showing the art after navigation`,
             visit.artMs.toFixed(0), profileBudgets.artMs, " ms", visit.artMs <= profileBudgets.artMs);
      const f = await flight(browser, tests, screen, levelIndex);
      const fps = 1000 / f.meanMs;
      report(`${screen.name}: frame interval while ${f.most} birds fly (canvas ${f.canvas})`,
             f.meanMs.toFixed(1), `${(1000 / profileBudgets.fps).toFixed(1)} ±5 %`, " ms",
             f.frames > 0 && Math.abs(fps - profileBudgets.fps) <= profileBudgets.fps * 0.05,
             `; ${fps.toFixed(1)} a second over ${f.frames} frames, longest ${f.longestMs.toFixed(1)} ms`);
    }
  } finally {
    await shipped.close();
    await tests.close();
  }
  return missed;
}
