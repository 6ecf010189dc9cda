// The page in a real browser: Debian's Chromium, headless, as a phone. The
// tests run in order on one browser, as one player would: the page loads and
// its loading bar finishes, level 1 is played by touch taps where the
// branches are (through its tutorial), the win panel pays, its rewarded video plays and pays, a
// reload starts on level 2 with the coins kept, the settings card opens and
// its switches store what they say,
// and with the server stopped a reload still starts the game from the
// service worker's copy. Screenshots go to build/web/screenshots.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import {
  findObject, launchPhone, openGame, serveSite, shot, shown, siteDir, stackPath, state, storedPrefs,
  tapObject, waitShown, waitState,
} from "./browser.mjs";

const MAX_BIRDS = 4;

// A move a player would make now: the top run of a branch onto an empty
// branch or onto birds of its colour with room. Moves that fill a branch with
// one colour come first. The tutorial lets only the branch it points at take
// a tap, so the source is chosen among the branches that take taps now, and
// the target again once the source is picked (`targets`: those that do then).
const topOf = (b) => b.birds[b.birds.length - 1].type;
function runOf(b) {
  let n = 0;
  for (let i = b.birds.length - 1; i >= 0 && b.birds[i].type === topOf(b); --i) ++n;
  return n;
}
function movesFrom(s, from, targets) {
  const whole = runOf(from) === from.birds.length;
  return targets
    .filter((to) => to !== from && to.birds.length < MAX_BIRDS)
    .filter((to) => to.birds.length === 0 ? !whole : topOf(to) === topOf(from))
    .map((to) => ({ from: from.index, to: to.index,
                    score: to.birds.length + Math.min(runOf(from), MAX_BIRDS - to.birds.length) }));
}
function nextMove(s, onlyFrom = null) {
  const active = s.stacks.filter((b) => b.active);
  const sources = active.filter((b) => b.birds.length > 0 && (onlyFrom === null ? b.pressable
                                                                                 : b.index === onlyFrom));
  const targets = onlyFrom === null ? active : active.filter((b) => b.pressable);
  let best = null;
  for (const from of sources)
    for (const m of movesFrom(s, from, targets)) if (!best || m.score > best.score) best = m;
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
    const audio = await page.evaluate(() => window.perchPage.audioStates());
    assert.ok(audio.length > 0, "the game opened its sound device");
    const times = await page.evaluate(() => window.perchPage);
    assert.ok(times.firstFrameMs > 0 && times.firstFrameMs <= times.readyMs, JSON.stringify(times));
    assert.equal(await page.getAttribute("#loading", "class"), "done");
    const s = await waitState(page, (s) => !s.panels.loading && s.panels.main, "the loading bar");
    assert.equal(s.level, 0);
    assert.equal(s.texts.level, "LEVEL 1");
    await shot(page, "01-level-1.png");
    // The hook refuses what it cannot answer, and the page plays on.
    for (const bad of [() => window.perch.query("Canvas/NoSuchThing"), () => window.perch.frames(-1),
                       () => window.perch.tap(1e9, 0)]) {
      const error = await page.evaluate((f) => {
        try { eval(f)(); return null; } catch (e) { return String(e.message); }
      }, `(${bad})`);
      assert.match(error ?? "", /bad_argument|must be/, String(bad));
    }
    assert.equal((await state(page)).level, 0);
  });

  test("level 1 is played by touch taps on the branches; the win panel shows and pays", async () => {
    let s = await waitState(page, settled, "the birds to land");
    const coinsBefore = s.coins;
    let tutorialSeen = false;
    for (let moves = 0; !s.finish; ++moves) {
      assert.ok(moves < 20, "level 1 takes a few moves");
      const move = nextMove(s);
      assert.ok(move, "a move is left: " + JSON.stringify(s.stacks));
      if (s.texts.tutorial) tutorialSeen = true;
      // A tap the game was too busy to see is tapped again, as a player would.
      let picked = null;
      for (let tries = 1; !picked; ++tries) {
        await tapObject(page, stackPath(move.from));
        picked = await waitState(page, (t) => t.selection.choosed, `branch ${move.from} to be picked`,
                                 5000).catch((e) => { if (tries >= 3) throw e; return null; });
      }
      if (moves === 0) await shot(page, "02-picked.png");
      const to = nextMove(picked, move.from);
      assert.ok(to, "the picked birds can go somewhere: " + JSON.stringify(picked.stacks));
      await tapObject(page, stackPath(to.to));
      s = await waitState(page, (t) => !t.selection.choosed && (t.finish || settled(t)),
                          `the birds to fly to branch ${to.to}`);
    }
    assert.ok(tutorialSeen, "level 1 is played through its tutorial");
    // After the first taps the sound runs (a phone's browser holds it until a
    // tap ends; headless Chromium lets it run from the start).
    const audio = await page.evaluate(() => window.perchPage.audioStates());
    assert.ok(audio.length > 0 && audio.every((a) => a === "running"), `audio: ${audio}`);
    s = await waitState(page, (t) => t.panels.win, "the win panel");
    s = await waitState(page, (t) => t.coins > coinsBefore, "the payout");
    coinsAfterWin = s.coins;
    await page.waitForTimeout(1500);  // the coins' flight and the count-up
    await shot(page, "03-win.png");
    const stored = await storedPrefs(page);
    assert.equal(stored.ints.coin, coinsAfterWin, "the payout is in localStorage");
  });

  test("the win panel's rewarded video plays on the page, pays its offer, and closes", async () => {
    const offer = await findObject(page, "Canvas/WinPanel", /x2/i);
    assert.ok(offer, "the win panel offers a video");
    await waitShown(page, offer);
    let s = await state(page);
    const coinsBefore = s.coins;
    await tapObject(page, offer);
    await waitShown(page, "AdVideo");
    await page.waitForTimeout(500);
    await shot(page, "04-video.png");
    await waitShown(page, "AdVideo/BtnClose", 15000);  // after the countdown
    s = await waitState(page, (t) => t.coins > coinsBefore, "the video's reward");
    await tapObject(page, "AdVideo/BtnClose");
    for (let i = 0; await shown(page, "AdVideo"); ++i) {
      assert.ok(i < 100, "the video goes when its close button is tapped");
      await page.waitForTimeout(100);
    }
    await page.waitForTimeout(1500);  // the reward's coins fly to the balance
    s = await state(page);
    assert.ok(s.coins > coinsBefore, `the reward is paid: ${coinsBefore} -> ${s.coins}`);
    coinsAfterWin = s.coins;
    assert.equal((await storedPrefs(page)).ints.coin, coinsAfterWin, "and stored");
    await shot(page, "05-video-paid.png");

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
    await shot(page, "06-reloaded-level-2.png");
  });

  test("the settings card opens, its switches store what they show, and it closes", async () => {
    await waitState(page, settled, "a quiet board");
    await tapObject(page, "Canvas/MainPanel/TopBar/BtnSettings");
    await waitState(page, (t) => t.panels.settings, "the settings card");
    await shot(page, "07-settings.png");
    const card = "Canvas/SettingPanel";
    const switches = [];
    for (const name of ["music", "sound"]) {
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
    assert.equal(switches.length, 2, "the music and sound switches are on the card");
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
    await shot(page, "08-offline.png");
    assert.deepEqual(errors, [], "no script errors on the page");
  });
});
