// What the browser tests and the page benchmark share: the built sites served
// on 127.0.0.1 (the page a player gets, and the tests' build of it with the
// test hook, window.perch, to read the game), Debian's Chromium started
// headless as a phone (touch, 390 x 844 CSS pixels at a pixel ratio of 2),
// and real touch taps on the canvas where the game shows a thing.
import { chromium } from "playwright-core";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { serveSite } from "../../web/serve.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
// The page a player gets (scripts/web serves it), and the tests' build.
export const siteDir = process.env.PERCH_SITE || join(root, "build", "web", "site");
export const testSiteDir = process.env.PERCH_TEST_SITE || join(root, "build", "web", "test-site");
export const shotDir = join(root, "build", "web", "screenshots");
export const phone = { width: 390, height: 844, ratio: 2 };
const DESIGN = { width: 1080, height: 1920 };

export { serveSite };

// What the tests watch on the page from before its own script runs: every
// navigator.vibrate call, and the sound each audio context sends to the
// speakers (a meter in front of its destination).
function pageSpies() {
  const buzzes = [];
  Object.defineProperty(Navigator.prototype, "vibrate", {
    configurable: true,
    value(pattern) { buzzes.push(pattern); return true; },
  });
  const meters = new Map();
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (!(target instanceof AudioDestinationNode)) return connect.call(this, target, ...rest);
    let meter = meters.get(target);
    if (!meter) {
      meter = target.context.createAnalyser();
      meter.fftSize = 2048;
      connect.call(meter, target);
      meters.set(target, meter);
    }
    connect.call(this, meter, ...rest);
    return target;
  };
  window.perchSpies = {
    buzzes: () => buzzes.slice(),
    // The loudest context's level now (root mean square of its last samples).
    level() {
      let loudest = 0;
      for (const meter of meters.values()) {
        const samples = new Float32Array(meter.fftSize);
        meter.getFloatTimeDomainData(samples);
        let sum = 0;
        for (const v of samples) sum += v * v;
        loudest = Math.max(loudest, Math.sqrt(sum / samples.length));
      }
      return loudest;
    },
  };
}

// Starts the browser (or, given one, opens another phone's context in it),
// as the phone above or as `screen` ({ width, height, ratio }).
export async function launchPhone(running = null, screen = phone) {
  const browser = running ?? await chromium.launch({
    executablePath: process.env.PERCH_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // A machine without a GPU draws WebGL in software.
    // A phone's rule for sound: nothing plays before the player touches the
    // page (the rule that holds for a page's own audio contexts). And its
    // popup blocker: a page opens a new tab only under the player's touch.
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--autoplay-policy=document-user-activation-required"],
    ignoreDefaultArgs: ["--autoplay-policy=no-user-gesture-required", "--disable-popup-blocking"],
  });
  const context = await browser.newContext({
    viewport: { width: screen.width, height: screen.height },
    deviceScaleFactor: screen.ratio,
    hasTouch: true,
    isMobile: true,
  });
  await context.addInitScript(pageSpies);
  return { browser, context };
}

// Opens the game with its test hook and waits until the scene is there. It
// waits on the page's log, not by asking the page: Playwright's calls into a
// page count as the player's touch, and the sound must see none before the
// first real one. `log` collects every console line of the page.
export async function openGame(page, url, log = []) {
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => log.push(m.text()));
  const started = page.waitForEvent("console", {
    predicate: (m) => m.text().startsWith("perch: started"), timeout: 30000 });
  await page.goto(url + "index.html");
  await started;
  return errors;
}

// Runs `fn(arg)` in the page and answers its value. Not page.evaluate: a
// Playwright call into a page counts as the player's touch (a user gesture),
// which would start the sound that a phone starts only on a real one; these
// calls go to the page without that.
const sessions = new WeakMap();
async function cdpOf(page) {
  let cdp = sessions.get(page);
  if (!cdp) {
    cdp = await page.context().newCDPSession(page);
    sessions.set(page, cdp);
  }
  return cdp;
}
export async function pageEval(page, fn, arg) {
  const cdp = await cdpOf(page);
  const r = await cdp.send("Runtime.evaluate", {
    expression: `(${fn})(${arg === undefined ? "" : JSON.stringify(arg)})`,
    returnByValue: true, awaitPromise: true, userGesture: false });
  if (r.exceptionDetails) {
    throw new Error(r.exceptionDetails.exception?.description ?? r.exceptionDetails.text);
  }
  return r.result.value;
}

// Waits until `fn(arg)` in the page is true; a page that is loading again is asked again.
export async function waitPage(page, fn, arg, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    if (await pageEval(page, fn, arg).catch(() => false)) return;
    if (Date.now() > end) throw new Error(`waited ${timeoutMs} ms for ${what}`);
    await page.waitForTimeout(100);
  }
}

// After a reload: waits until the game's test hook is there again.
export const waitGame = (page) => waitPage(page, () => window.perch !== undefined, undefined,
                                           "the game");

export const state = (page) => pageEval(page, () => window.perch.state());
export const query = (page, path) => pageEval(page, (p) => window.perch.query(p), path);

// Waits (in real time: the page runs on its own frames) until `check(state)` holds.
export async function waitState(page, check, what, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  let s;
  for (;;) {
    s = await state(page);
    if (check(s)) return s;
    if (Date.now() > end) throw new Error(`waited ${timeoutMs} ms for ${what}; state: ` +
                                          JSON.stringify({ level: s.level, panels: s.panels,
                                                           flying: s.flying, coins: s.coins,
                                                           inputBlocked: s.inputBlocked }));
    await page.waitForTimeout(100);
  }
}

// A finger's tap on the canvas at a point of the 1080 x 1920 design screen,
// which the game stretches over the whole viewport, turned or not.
export async function tapDesign(page, x, y) {
  const { width, height } = page.viewportSize();
  await page.touchscreen.tap((x / DESIGN.width) * width, (y / DESIGN.height) * height);
}

// Whether the object at `path` is there and shown.
export function shown(page, path) {
  return pageEval(page, (p) => {
    try { return window.perch.query(p).active; } catch { return false; }
  }, path);
}

// Waits until the object at `path` is shown.
export async function waitShown(page, path, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  while (!(await shown(page, path))) {
    if (Date.now() > end) throw new Error(`waited ${timeoutMs} ms for ${path} to show`);
    await page.waitForTimeout(100);
  }
}

// A finger's tap where the game shows the object at `path`.
export async function tapObject(page, path) {
  const o = await query(page, path);
  if (!o.active) throw new Error(`${path} is not shown`);
  await tapDesign(page, o.screen[0], o.screen[1]);
  return o;
}

// The path of the first object under `path` whose name matches `pattern`.
export async function findObject(page, path, pattern) {
  const queue = [path];
  while (queue.length) {
    const p = queue.shift();
    const o = await query(page, p);
    if (p !== path && pattern.test(o.name)) return p;
    for (const c of o.children || []) queue.push(`${p}/${c}`);
  }
  return null;
}

export function stackPath(index) {
  return `Canvas/Board/${index % 2 === 0 ? "BoxLeft" : "BoxRight"}/Stack_${index}`;
}

// The picture on the screen as a PNG. Not page.screenshot: it runs a script
// in the page first (to hide the caret), which counts as a touch and would let
// the sound start before the player's own first one.
// `scale`: the picture's pixels a CSS pixel; `dir`: where it goes.
export async function shot(page, name, { scale = phone.ratio, dir = shotDir } = {}) {
  mkdirSync(dir, { recursive: true });
  const file = join(dir, name);
  const { width, height } = page.viewportSize();
  const { data } = await (await cdpOf(page)).send("Page.captureScreenshot", {
    format: "png", clip: { x: 0, y: 0, width, height, scale } });
  writeFileSync(file, Buffer.from(data, "base64"));
  return file;
}

// The screen's safe area as a phone with a notch has it: the page's
// env(safe-area-inset-*) from now on (CSS pixels; a side not named has none).
export async function safeArea(page, insets) {
  await (await cdpOf(page)).send("Emulation.setSafeAreaInsetsOverride", { insets });
}

// The colours [r, g, b] of a screenshot (a PNG file's bytes) at CSS points [[x, y], …],
// read by the browser's own decoder.
export async function shotColours(page, png, points) {
  return pageEval(page, async ({ data, points, ratio }) => {
    const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext("2d");
    g.drawImage(bitmap, 0, 0);
    return points.map(([x, y]) => Array.from(
      g.getImageData(Math.round(x * ratio), Math.round(y * ratio), 1, 1).data.slice(0, 3)));
  }, { data: png.toString("base64"), points, ratio: phone.ratio });
}

export function storedPrefs(page) {
  return pageEval(page, () => JSON.parse(window.localStorage.getItem("perch.prefs") || "null"));
}
