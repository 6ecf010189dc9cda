// What the browser tests and the page benchmark share: the built site served
// on 127.0.0.1, Debian's Chromium started headless as a phone (touch,
// 390 x 844 CSS pixels at a pixel ratio of 2), the page's test hook
// (index.html?test) to read the game, and real touch taps on the canvas
// where the game shows a thing.
import { chromium } from "playwright-core";
import { mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { serveSite } from "../../web/serve.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
export const siteDir = process.env.PERCH_SITE || join(root, "build", "web", "site");
export const shotDir = join(root, "build", "web", "screenshots");
export const phone = { width: 390, height: 844, ratio: 2 };
const DESIGN = { width: 1080, height: 1920 };

export { serveSite };

export async function launchPhone() {
  const browser = await chromium.launch({
    executablePath: process.env.PERCH_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // A machine without a GPU draws WebGL in software.
    // A phone's rule for sound: nothing plays before a tap.
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--autoplay-policy=user-gesture-required"],
    ignoreDefaultArgs: ["--autoplay-policy=no-user-gesture-required"],
  });
  const context = await browser.newContext({
    viewport: { width: phone.width, height: phone.height },
    deviceScaleFactor: phone.ratio,
    hasTouch: true,
    isMobile: true,
  });
  return { browser, context };
}

// Opens the game with its test hook and waits until the scene is there.
export async function openGame(page, url) {
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(url + "index.html?test");
  await page.waitForFunction(() => window.perch !== undefined, null, { timeout: 30000 });
  return errors;
}

export const state = (page) => page.evaluate(() => window.perch.state());
export const query = (page, path) => page.evaluate((p) => window.perch.query(p), path);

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

// A finger's tap on the canvas at a point of the 1080 x 1920 design screen.
export async function tapDesign(page, x, y) {
  await page.touchscreen.tap((x / DESIGN.width) * phone.width, (y / DESIGN.height) * phone.height);
}

// Whether the object at `path` is there and shown.
export function shown(page, path) {
  return page.evaluate((p) => {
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

export async function shot(page, name) {
  mkdirSync(shotDir, { recursive: true });
  const file = join(shotDir, name);
  await page.screenshot({ path: file });
  return file;
}

export function storedPrefs(page) {
  return page.evaluate(() => JSON.parse(window.localStorage.getItem("perch.prefs") || "null"));
}
