// The player's progress on the page (the tests' build, Debian's Chromium as
// a phone): two tabs never write older progress over newer, with the game's
// lock or without one (an older browser); a damaged store resumes from the
// newest good copy and keeps the damaged one aside; a full quota is told on
// screen and the progress is stored again once there is room. Screenshots
// go to build/web/screenshots.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { crc32 } from "node:zlib";
import {
  launchPhone, openGame, pageEval, query, serveSite, shot, state, tapObject, testSiteDir,
  waitGame, waitPage, waitState,
} from "./browser.mjs";

const SKIP = "Canvas/MainPanel/BottomBar/BtnSkip";
const STORE = "perch.prefs";

// A store text as the game writes it: the record's checksum is the CRC-32
// of the rest written compactly with its keys in order.
function record(ints) {
  const sorted = Object.fromEntries(Object.entries(ints).sort(([a], [b]) => (a < b ? -1 : 1)));
  const rest = JSON.stringify({ floats: {}, format: 2, ints: sorted, strings: {} });
  const checksum = "crc32:" + crc32(rest).toString(16).padStart(8, "0");
  return JSON.stringify({ checksum, ...JSON.parse(rest) });
}

const stored = (page, key = STORE) =>
  pageEval(page, (k) => window.localStorage.getItem(k), key);
const storedLevel = async (page) => JSON.parse(await stored(page))?.ints?.level;
const notice = (page) => pageEval(page, () => {
  const box = document.getElementById("notice");
  return box.hidden ? null : document.getElementById("notice-text").textContent;
});
const banner = (page) => pageEval(page, () => {
  const b = document.getElementById("banner");
  return b.hidden ? null : b.textContent;
});
const settled = (s) => s.flying === 0 && !s.inputBlocked && !s.stacks.some((b) => b.moving) &&
                       !s.panels.loading;

// Frames the page has drawn from now on, through the test hook: the page
// waits for them, never for the clock.
async function waitFrames(page, n) {
  await pageEval(page, () => window.perch.frameTimes());
  let drawn = 0;
  for (const end = Date.now() + 20000; drawn < n;) {
    if (Date.now() > end) throw new Error(`waited 20 s for ${n} frames, ${drawn} drawn`);
    await page.waitForTimeout(50);
    drawn += (await pageEval(page, () => window.perch.frameTimes())).intervalMs.length;
  }
}

// A skip to the next level (no remote values: a skip needs no video).
async function skip(page, how = "touch") {
  await page.bringToFront();
  const before = await waitState(page, settled, "a quiet board");
  if (how === "touch") {
    await tapObject(page, SKIP);
  } else {
    // The control protocol's tap: under the card that covers the game.
    const { screen } = await query(page, SKIP);
    await pageEval(page, ([x, y]) => window.perch.tap(x, y), screen);
  }
  return waitState(page, (s) => s.level === before.level + 1, `level ${before.level + 2}`);
}

// A tap on the card's button, where a finger would.
async function tapNoticeButton(page) {
  const box = await page.locator("#notice-button").boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

describe("the player's progress on the page", () => {
  let site, browser;
  before(async () => {
    site = await serveSite(testSiteDir);
    site.put("/seed.html", "<!doctype html><title>seed</title>");
    ({ browser } = await launchPhone());
  });
  after(async () => {
    await browser?.close();
    await site?.close();
  });

  // A phone's browser with these stored texts (and the page's scripts `init`).
  async function phoneWith(texts, init) {
    const { context } = await launchPhone(browser);
    if (init) await context.addInitScript(init);
    const seed = await context.newPage();
    await seed.goto(site.url + "seed.html");
    await pageEval(seed, (t) => { for (const [k, v] of Object.entries(t)) localStorage.setItem(k, v); },
                   texts);
    await seed.close();
    return context;
  }
  async function open(context, log = []) {
    const page = await context.newPage();
    const errors = await openGame(page, site.url, log);
    return { page, log, errors };
  }

  test("two tabs: the second says the game is open in the first and stores nothing; " +
       "'Play here' moves the game there with the newest progress", async () => {
    const context = await phoneWith({ [STORE]: record({ level: 3 }) });
    const a = await open(context);
    const b = await open(context);
    await waitPage(b.page, () => !document.getElementById("notice").hidden, undefined,
                   "the second tab's notice");
    assert.equal(await notice(b.page), "Perch is open in another tab, which keeps your progress.");
    await shot(b.page, "store-second-tab.png");
    assert.equal(await notice(a.page), null);
    // The first tab plays on and stores; the second, under its card, is
    // still made to move on (as a tab that missed the notice would be).
    await skip(a.page);
    await skip(a.page);
    assert.equal(await storedLevel(a.page), 5);
    await skip(b.page, "hook");
    await waitFrames(b.page, 10);
    assert.equal(await storedLevel(b.page), 5, "the second tab's level 5 is not stored over 6");
    assert.ok(b.log.some((l) => l.includes("the game is open in another tab")), b.log.join("\n"));

    // "Play here": the second tab reloads with the newest progress and
    // stores from now on; the first says so and stores nothing more.
    await b.page.bringToFront();
    await tapNoticeButton(b.page);
    await waitGame(b.page);
    const s = await waitState(b.page, settled, "the game in the second tab");
    assert.equal(s.level, 5);
    assert.equal(await notice(b.page), null);
    await waitPage(a.page, () => !document.getElementById("notice").hidden, undefined,
                   "the first tab's notice");
    assert.equal(await notice(a.page), "Perch is now open in another tab, which keeps your progress.");
    await shot(a.page, "store-first-tab-after.png");
    await skip(a.page, "hook");
    await waitFrames(a.page, 10);
    assert.equal(await storedLevel(a.page), 5);
    await skip(b.page);
    assert.equal(await storedLevel(b.page), 6);
    assert.deepEqual([...a.errors, ...b.errors], []);
    await context.close();
  });

  test("two tabs in a browser without the lock: the tab that stored first keeps its progress, " +
       "the other says so", async () => {
    const context = await phoneWith({ [STORE]: record({ level: 3 }) },
                                    () => { delete Navigator.prototype.locks; });
    const a = await open(context);
    const b = await open(context);
    await skip(a.page);
    await skip(a.page);
    assert.equal(await storedLevel(a.page), 5);
    await skip(b.page);  // level 4 in the second tab, from the level 3 it read
    await waitPage(b.page, () => !document.getElementById("notice").hidden, undefined,
                   "the second tab's notice");
    assert.equal(await notice(b.page), "Perch is open in another tab, which has saved newer progress.");
    assert.equal(await storedLevel(b.page), 5);
    assert.ok(b.log.some((l) => l.includes("another tab of the game has stored its progress")),
              b.log.join("\n"));
    await context.close();
  });

  test("a damaged store resumes from the newest good copy, named in the log; the damaged one " +
       "is kept aside beside an earlier one", async () => {
    const damaged = record({ coin: 900, level: 9 }).replace('"level":9', '"level":8');
    const good = record({ coin: 120, level: 4 });
    const context = await phoneWith({
      [STORE]: damaged, [`${STORE}.1`]: good, [`${STORE}.2`]: record({ coin: 80, level: 3 }),
      [`${STORE}.corrupt-1`]: "an earlier damaged copy",
    });
    const { page, log, errors } = await open(context);
    const s = await waitState(page, settled, "the game");
    assert.deepEqual([s.level, s.coins], [4, 120]);
    assert.ok(log.includes(`[warn] [Prefs] started from the backup localStorage "${STORE}.1"`),
              log.join("\n"));
    assert.ok(log.some((l) => l.startsWith(`[error] [Prefs] cannot read localStorage "${STORE}" ` +
                                           "(the checksum does not match the contents); kept it " +
                                           `as localStorage "${STORE}.corrupt-2"`)), log.join("\n"));
    assert.equal(await stored(page, `${STORE}.corrupt-1`), "an earlier damaged copy");
    assert.equal(await stored(page, `${STORE}.corrupt-2`), damaged);
    // The store's own copy is good again, with the backup's values.
    await waitPage(page, (k) => JSON.parse(localStorage.getItem(k)).ints.level === 4, STORE,
                   "the store written again");
    await skip(page);
    assert.equal(await storedLevel(page), 5);
    assert.equal(JSON.parse(await stored(page, `${STORE}.1`)).ints.level, 4);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("a full quota: the player is told once on screen, nothing is tried at every frame, and " +
       "the next change after room is made is stored", async () => {
    const context = await phoneWith({ [STORE]: record({ level: 3 }) }, () => {
      window.storeSpy = { full: false, tries: 0, persist: 0 };
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (key.startsWith("perch.prefs")) ++window.storeSpy.tries;
        if (window.storeSpy.full) throw new DOMException("the quota is used up", "QuotaExceededError");
        return setItem.call(this, key, value);
      };
      const persist = StorageManager.prototype.persist;
      StorageManager.prototype.persist = function () {
        ++window.storeSpy.persist;
        return persist.call(this);
      };
    });
    const { page, log } = await open(context);
    assert.ok(await pageEval(page, () => window.storeSpy.persist) >= 1,
              "the page asks the browser to keep its storage");
    await pageEval(page, () => { window.storeSpy.full = true; });
    await skip(page);
    await waitPage(page, () => !document.getElementById("banner").hidden, undefined, "the notice");
    assert.match(await banner(page), /^Your progress cannot be saved: this browser's storage is full/);
    await shot(page, "store-full.png");
    const tries = await pageEval(page, () => window.storeSpy.tries);
    await waitFrames(page, 30);
    assert.equal(await pageEval(page, () => window.storeSpy.tries), tries, "no try at every frame");
    assert.equal(log.filter((l) => l.includes("cannot store the preferences")).length, 1);
    assert.equal(await storedLevel(page), 3);
    // Room again: the next change is stored and the notice goes.
    await pageEval(page, () => { window.storeSpy.full = false; });
    await skip(page);
    await waitPage(page, () => document.getElementById("banner").hidden, undefined,
                   "the notice to go");
    assert.equal(await storedLevel(page), 5);
    assert.ok(log.includes("[info] [Prefs] the preferences are stored again"), log.join("\n"));
    await context.close();
  });
});
