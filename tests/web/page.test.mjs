// The page in a real browser: Debian's Chromium, headless, as a phone. The
// tests run in order on one browser, as one player would: the page loads and
// its loading bar finishes, level 1 is played by touch taps where the
// branches are, the win panel pays, a reload starts on level 2 with the
// coins kept, the settings card opens and its switches store what they say,
// and with the server stopped a reload still starts the game from the
// service worker's copy. Screenshots go to build/web/screenshots.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import {
  findObject, launchPhone, openGame, serveSite, shot, siteDir, stackPath, state, storedPrefs,
  tapObject, waitShown, waitState,
} from "./browser.mjs";

const MAX_BIRDS = 4;

// A move a player would make now: the top run of a branch onto an empty
// branch or onto birds of its colour with room, among the branches that take
// taps. Moves that fill a branch with one colour come first.
function nextMove(s) {
  const branches = s.stacks.filter((b) => b.active && b.pressable);
  const top = (b) => b.birds[b.birds.length - 1].type;
  const run = (b) => {
    let n = 0;
    for (let i = b.birds.length - 1; i >= 0 && b.birds[i].type === top(b); --i) ++n;
    return n;
  };
  let best = null;
  for (const from of branches) {
    if (from.birds.length === 0) continue;
    const whole = run(from) === from.birds.length;
    if (whole && from.birds.length === MAX_BIRDS) continue;  // done
    for (const to of branches) {
      if (to === from || to.birds.length >= MAX_BIRDS) continue;
      if (to.birds.length > 0 && top(to) !== top(from)) continue;
      if (to.birds.length === 0 && whole) continue;  // moves nothing forward
      const score = to.birds.length + Math.min(run(from), MAX_BIRDS - to.birds.length);
      if (!best || score > best.score) best = { from: from.index, to: to.index, score };
    }
  }
  return best;
}

const settled = (s) => s.flying === 0 && !s.inputBlocked && !s.stacks.some((b) => b.moving);

describe("the page on a phone", () => {
  let site, browser, context, page, errors;
  let coinsAfterWin;

  before(async () => {
    site = await serveSite(siteDir);
    ({ browser, context } = await launchPhone());
    page = await context.newPage();
  });

  after(async () => {
    await browser?.close();
    await site?.close();
  });

  test("loads: the first frame, the page's bar, then the game's loading bar finishes", async () => {
    errors = await openGame(page, site.url);
    const times = await page.evaluate(() => window.perchPage);
    assert.ok(times.firstFrameMs > 0 && times.firstFrameMs <= times.readyMs, JSON.stringify(times));
    assert.equal(await page.getAttribute("#loading", "class"), "done");
    const s = await waitState(page, (s) => !s.panels.loading && s.panels.main, "the loading bar");
    assert.equal(s.level, 0);
    assert.equal(s.texts.level, "LEVEL 1");
    await shot(page, "01-level-1.png");
  });

  test("level 1 is played by touch taps on the branches; the win panel shows and pays", async () => {
    let s = await waitState(page, settled, "the birds to land");
    const coinsBefore = s.coins;
    for (let moves = 0; !s.finish; ++moves) {
      assert.ok(moves < 20, "level 1 takes a few moves");
      const move = nextMove(s);
      assert.ok(move, "a move is left: " + JSON.stringify(s.stacks));
      await tapObject(page, stackPath(move.from));
      await waitState(page, (t) => t.selection.choosed, `branch ${move.from} to be picked`);
      if (moves === 0) await shot(page, "02-picked.png");
      await tapObject(page, stackPath(move.to));
      s = await waitState(page, (t) => !t.selection.choosed && (t.finish || settled(t)),
                          `the birds to fly to branch ${move.to}`);
    }
    s = await waitState(page, (t) => t.panels.win, "the win panel");
    s = await waitState(page, (t) => t.coins > coinsBefore, "the payout");
    coinsAfterWin = s.coins;
    await page.waitForTimeout(1500);  // the coins' flight and the count-up
    await shot(page, "03-win.png");
    const stored = await storedPrefs(page);
    assert.equal(stored.ints.coin, coinsAfterWin, "the payout is in localStorage");
    const next = await findObject(page, "Canvas/WinPanel", /continue/i);
    assert.ok(next, "the win panel has its continue button");
    await waitShown(page, next);
    await tapObject(page, next);
    s = await waitState(page, (t) => t.level === 1 && !t.panels.win, "level 2");
    assert.equal(s.texts.level, "LEVEL 2");
  });

  test("a reload starts on level 2 with the coins kept", async () => {
    await page.reload();
    await page.waitForFunction(() => window.perch !== undefined, null, { timeout: 30000 });
    const s = await waitState(page, (t) => !t.panels.loading, "the loading bar");
    assert.equal(s.level, 1);
    assert.equal(s.coins, coinsAfterWin);
    await shot(page, "04-reloaded-level-2.png");
  });

  test("the settings card opens, its switches store what they show, and it closes", async () => {
    await waitState(page, settled, "a quiet board");
    await tapObject(page, "Canvas/MainPanel/TopBar/BtnSettings");
    await waitState(page, (t) => t.panels.settings, "the settings card");
    await shot(page, "05-settings.png");
    const card = "Canvas/SettingPanel";
    const switches = [];
    for (const name of ["music", "sound", "vibrat"]) {
      const path = await findObject(page, card, new RegExp(name, "i"));
      if (path) switches.push(path);
    }
    for (const path of switches) {
      const before = await storedPrefs(page);
      await tapObject(page, path);
      await page.waitForTimeout(300);
      const after = await storedPrefs(page);
      assert.notDeepEqual(after.ints, before.ints, `${path} stores its new setting`);
      await tapObject(page, path);  // and back
      await page.waitForTimeout(300);
      assert.deepEqual((await storedPrefs(page)).ints, before.ints, `${path} switches back`);
    }
    if (switches.length === 0) test.diagnostic?.("the settings card has no switches yet");
    const close = await findObject(page, card, /close/i);
    await tapObject(page, close);
    await waitState(page, (t) => !t.panels.settings, "the card to close");
  });

  test("with the server stopped, a reload starts from the service worker's copy", async () => {
    const cached = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith("perch-")));
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    });
    assert.ok(cached.includes("/perch.wasm") && cached.includes("/perch.data"), cached.join(" "));
    await site.close();
    site = null;
    await page.reload();
    await page.waitForFunction(() => window.perch !== undefined, null, { timeout: 30000 });
    const s = await waitState(page, (t) => !t.panels.loading, "the loading bar, offline");
    assert.equal(s.level, 1);
    assert.equal(s.coins, coinsAfterWin);
    await shot(page, "06-offline.png");
    assert.deepEqual(errors, [], "no script errors on the page");
  });
});
