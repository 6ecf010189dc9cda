// The page in a real browser: Debian's Chromium, headless, as a phone. The
// tests run in order on one browser, as one player would: the page loads
// (beside it a broken remote values file, which is named and ignored) and its
// loading bar finishes; the sound waits for the first touch; level 1 is
// played by touch taps where the branches are (through its tutorial), the
// win panel pays, its rewarded video plays and pays; a reload starts on level
// 2 with the coins kept, and with the remote switch for skips now on, the
// skip button plays a video before level 3; the settings card's switches
// store what they say and the vibration switch stops the buzzes; its info
// button opens the store page in a new tab and the game stays as it was; the
// phone on its side asks to be turned, a tablet on its side still fits and
// takes taps, and so does the phone upright again; with no remote
// values file on the server (404) a reload says so once and plays with the
// defaults; and with the server stopped a reload still starts the game from
// the service worker's copy. Screenshots go to build/web/screenshots.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import {
  findObject, launchPhone, openGame, pageEval, query, serveSite, shot, shown, stackPath,
  state, storedPrefs, tapDesign, tapObject, testSiteDir, waitGame, waitPage, waitShown, waitState,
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

const REMOTE = "/remote-config.json";
const STORE_PAGE = "https://play.google.com/store/apps/details?id=com.Quillmere.sorting.games";

// Waits until a line of the page's log from index `from` on matches `pattern`.
async function waitLog(page, log, pattern, from = 0, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const line = log.slice(from).find((l) => pattern.test(l));
    if (line) return line;
    if (Date.now() > end) throw new Error(`waited ${timeoutMs} ms for a log line ${pattern}`);
    await page.waitForTimeout(100);
  }
}

const buzzes = (page) => pageEval(page, () => window.perchSpies.buzzes());
const audioStates = (page) => pageEval(page, () => window.perchPage.audioStates());

describe("the page on a phone", () => {
  let site, browser, context, page, errors;
  let coinsAfterWin, levelNow;
  const log = [];

  before(async () => {
    site = await serveSite(testSiteDir);
    site.put(REMOTE, '{"ads_skip": tru');  // broken
    ({ browser, context } = await launchPhone());
    page = await context.newPage();
  });

  after(async () => {
    await browser?.close();
    await site?.close();
  });

  test("loads: the first frame, the page's bar, then the game's loading bar finishes", async () => {
    errors = await openGame(page, site.url, log);
    const audio = await audioStates(page);
    assert.ok(audio.length > 0, "the game opened its sound device");
    const times = await pageEval(page, () => window.perchPage);
    assert.ok(times.firstFrameMs > 0 && times.firstFrameMs <= times.readyMs, JSON.stringify(times));
    assert.equal(await pageEval(page, () => document.getElementById("loading").className), "done");
    const s = await waitState(page, (s) => !s.panels.loading && s.panels.main, "the loading bar");
    assert.equal(s.level, 0);
    assert.equal(s.texts.level, "LEVEL 1");
    await shot(page, "01-level-1.png");
    // The hook refuses what it cannot answer, and the page plays on.
    for (const bad of [() => window.perch.query("Canvas/NoSuchThing"), () => window.perch.frames(-1),
                       () => window.perch.tap(1e9, 0)]) {
      const error = await pageEval(page, (f) => {
        try { eval(f)(); return null; } catch (e) { return String(e.message); }
      }, `(${bad})`);
      assert.match(error ?? "", /bad_argument|must be/, String(bad));
    }
    assert.equal((await state(page)).level, 0);
    // The broken remote values file beside the page: named in one line, the
    // fetch fails and the switches keep their defaults.
    assert.equal(await waitLog(page, log, /ads_skip: /), "[info] ads_skip: False");
    assert.ok(log.includes("[error] remote config: remote-config.json: not valid JSON; " +
                           "the file is ignored"), log.join("\n"));
    assert.ok(log.includes("[info] Fetch encountered an error."), log.join("\n"));
  });

  test("the sound waits for the first touch, then the music plays", async () => {
    const before = await pageEval(page, () => ({
      states: window.perchPage.audioStates(), level: window.perchSpies.level(),
      touched: navigator.userActivation.hasBeenActive }));
    assert.equal(before.touched, false, "no call of the tests has counted as a touch yet");
    assert.ok(before.states.length > 0 && before.states.every((a) => a === "suspended"),
              `before any touch: ${before.states}`);
    assert.equal(before.level, 0, "nothing reaches the speakers before a touch");
    await tapDesign(page, 540, 90);  // the level label: the touch does nothing else
    await waitPage(page, () => window.perchPage.audioStates().every((a) => a === "running"),
                   undefined, "the sound to run", 5000);
    // The sounds are made while the page is idle, so on a busy machine the
    // music may still be in the making at the touch: it starts once it is made.
    await waitPage(page, () => window.perchSpies.level() > 0.005, undefined, "the music to start",
                   20000);
    // Then it goes on for the two seconds looked at: the chirps are short
    // and seconds apart, so only the music sounds in most of them (a busy
    // machine may drop a moment of the sound).
    const levels = [];
    for (let i = 0; i < 10; ++i) {
      await page.waitForTimeout(200);
      levels.push(await pageEval(page, () => window.perchSpies.level()));
    }
    assert.ok(levels.filter((l) => l > 0.005).length >= 8, `levels after the touch: ${levels}`);
    assert.equal((await state(page)).selection.choosed, false);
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
    // The sound the first touch started runs on through the play.
    const audio = await pageEval(page, () => window.perchPage.audioStates());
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
    site.put(REMOTE, JSON.stringify({ ads_skip: true }));
    const mark = log.length;
    await page.reload();
    await waitGame(page);
    const s = await waitState(page, (t) => !t.panels.loading, "the loading bar");
    assert.equal(s.level, 1);
    assert.equal(s.coins, coinsAfterWin);
    levelNow = s.level;
    await shot(page, "06-reloaded-level-2.png");
    assert.equal(await waitLog(page, log, /ads_skip: /, mark), "[info] ads_skip: True",
                 "the remote values file beside the page is read at the start");
  });

  test("with the remote switch for skips on, the skip button plays a video, then the next level",
       async () => {
    await waitState(page, settled, "a quiet board");
    await tapObject(page, "Canvas/MainPanel/BottomBar/BtnSkip");
    await waitShown(page, "AdVideo");
    await page.waitForTimeout(500);
    await shot(page, "07-skip-video.png");
    await waitShown(page, "AdVideo/BtnClose", 15000);  // after the countdown
    assert.equal((await state(page)).level, levelNow, "the level changes when the video closes");
    await tapObject(page, "AdVideo/BtnClose");
    const s = await waitState(page, (t) => t.level === levelNow + 1 && !(t.panels.loading),
                              "the next level");
    assert.equal(s.texts.level, `LEVEL ${levelNow + 2}`);
    assert.equal(s.coins, coinsAfterWin, "a skip pays nothing");
    levelNow = s.level;
  });

  test("the settings card opens, its switches store what they show, and it closes", async () => {
    await waitState(page, settled, "a quiet board");
    await tapObject(page, "Canvas/MainPanel/TopBar/BtnSettings");
    await waitState(page, (t) => t.panels.settings, "the settings card");
    await shot(page, "08-settings.png");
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

    // Every press buzzes 60 ms through navigator.vibrate until the vibration
    // switch is off (its own press still buzzes: the switch turns after it).
    const vibrate = `${card}/Card/BtnVibrate`;
    const music = `${card}/Card/BtnMusic`;
    const newBuzzes = async (taps) => {
      const seen = (await buzzes(page)).length;
      for (const path of taps) {
        await tapObject(page, path);
        await page.waitForTimeout(150);
      }
      return (await buzzes(page)).slice(seen);
    };
    assert.ok((await buzzes(page)).length > 0, "the presses so far buzzed");
    const stored = (await storedPrefs(page)).ints;
    assert.deepEqual(await newBuzzes([vibrate]), [60]);
    let s = await state(page);
    assert.equal(s.switches.vibrate, false);
    assert.ok(await shown(page, `${vibrate}/Off`), "the switch shows off");
    await shot(page, "09-vibration-off.png");
    assert.deepEqual(await newBuzzes([music, music]), [], "no buzz while vibration is off");
    assert.deepEqual(await newBuzzes([vibrate]), [], "the press that turns it on was made off");
    assert.equal((await state(page)).switches.vibrate, true);
    assert.ok(await shown(page, `${vibrate}/On`), "the switch shows on");
    assert.deepEqual(await newBuzzes([music, music]), [60, 60]);
    assert.deepEqual((await storedPrefs(page)).ints, stored, "vibration is not stored");

    const close = await findObject(page, card, /close/i);
    await tapObject(page, close);
    await waitState(page, (t) => !t.panels.settings, "the card to close");
  });

  test("the info button opens the store page in a new tab; the game stays and takes taps",
       async () => {
    await waitState(page, settled, "a quiet board");
    await tapObject(page, "Canvas/MainPanel/TopBar/BtnSettings");
    await waitState(page, (t) => t.panels.settings, "the settings card");
    const before = await state(page);
    const here = page.url();
    // Nothing leaves for the internet: an address away from the page gets a
    // page of ours, and what was asked for is kept.
    const asked = [];
    const away = (url) => url.hostname !== "127.0.0.1";
    await context.route(away, (route) => {
      asked.push(route.request());
      return route.fulfill({ contentType: "text/html", body: "<title>store</title>" });
    });
    try {
      // The popup blocker is on (launchPhone): the tab opens only under the finger's touch.
      const opened = context.waitForEvent("page", { timeout: 10000 });
      await tapObject(page, "Canvas/SettingPanel/Card/BtnInfo");
      const tab = await opened;
      await tab.waitForLoadState();
      assert.equal(tab.url(), STORE_PAGE);
      assert.deepEqual(asked.map((r) => r.url()), [STORE_PAGE], "one request, to the store");
      // noopener and noreferrer: the store's page cannot reach the game nor learn its address.
      assert.equal(asked[0].headers().referer, undefined);
      assert.deepEqual(await tab.evaluate(() => [window.opener, document.referrer]), [null, ""]);
      await tab.close();
    } finally {
      await context.unroute(away);
    }
    // Back in the game: where it was, still drawing frames, and a tap works.
    await page.bringToFront();
    assert.equal(page.url(), here);
    assert.deepEqual(context.pages(), [page], "the game's page is the only one left");
    // Ten frames drawn: a sixth of a second at 60 a second, longer while the
    // browser brings a page back from behind a tab on a busy machine.
    await pageEval(page, () => window.perch.frameTimes());
    let drawn = 0;
    for (const end = Date.now() + 10000; drawn < 10 && Date.now() < end;) {
      await page.waitForTimeout(100);
      drawn += (await pageEval(page, () => window.perch.frameTimes())).intervalMs.length;
    }
    assert.ok(drawn >= 10, `frames drawn in 10 s: ${drawn}`);
    const s = await state(page);
    assert.deepEqual([s.level, s.coins, s.panels.settings], [before.level, before.coins, true]);
    await shot(page, "10-back-from-the-store.png");
    await tapObject(page, "Canvas/SettingPanel/Card/BtnClose");
    await waitState(page, (t) => !t.panels.settings, "the card to close");
  });

  test("a phone on its side asks to be turned upright; a tablet on its side keeps the column, " +
       "the canvas follows, the board fits and a touch still picks", async () => {
    const turnShown = () => pageEval(page, () =>
      getComputedStyle(document.getElementById("turn")).display !== "none");
    await page.setViewportSize({ width: 844, height: 390 });
    await waitPage(page, () => getComputedStyle(document.getElementById("turn")).display !== "none",
                   undefined, "the request to turn the phone", 5000);
    const covers = await pageEval(page, () => {
      const r = document.getElementById("turn").getBoundingClientRect();
      return [r.left, r.top, r.width, r.height, document.getElementById("turn").innerText];
    });
    assert.deepEqual(covers, [0, 0, 844, 390, "Turn your phone upright to play."]);
    await shot(page, "11-turned-phone-844x390.png");
    for (const [width, height] of [[1180, 820], [390, 844]]) {
      await page.setViewportSize({ width, height });
      // The drawing buffer: the viewport at the device's pixel ratio, unless that would be
      // more than a large phone's pixels (the tablet): then as many as that, in the
      // viewport's shape, and never less than one a CSS pixel.
      await waitPage(page, ([w, h, most]) => {
        const c = document.getElementById("canvas");
        if (devicePixelRatio !== 2) return false;
        if (w * h * 4 <= most) return c.width === w * 2 && c.height === h * 2;
        const rw = c.width / w, rh = c.height / h;
        return Math.abs(rw - rh) < 0.01 && rw >= 1 && rw < 2 && c.width * c.height <= most * 1.01 &&
               c.width * c.height > most * 0.98;
      }, [width, height, 1.6e6], `the canvas at ${width}x${height}, at most 2x and 1.6 Mpx`, 5000);
      assert.equal(await turnShown(), false, `${width}x${height} plays`);
      const s = await waitState(page, settled, "a quiet board");
      await page.waitForTimeout(300);
      await shot(page, `11-turned-${width}x${height}.png`);
      // The bars and every branch in play are on the screen, the top bar
      // above the branches and the bottom bar below them.
      const at = async (path) => (await query(page, path)).screen;
      const top = await at("Canvas/MainPanel/TopBar/BtnSettings");
      const bottom = await at("Canvas/MainPanel/BottomBar/BtnSkip");
      const branches = [];
      for (const b of s.stacks.filter((t) => t.active)) branches.push(await at(stackPath(b.index)));
      for (const [x, y] of [top, bottom, ...branches]) {
        assert.ok(x > 0 && x < 1080 && y > 0 && y < 1920, `${width}x${height}: ${x}, ${y} is off the screen`);
      }
      for (const [, y] of branches) assert.ok(top[1] < y && y < bottom[1], `${width}x${height}: bars`);
      // A finger on a branch picks its birds up; a second tap puts them back.
      const branch = s.stacks.find((b) => b.active && b.pressable && b.birds.length > 0);
      assert.ok(branch, "a branch to pick from");
      await tapObject(page, stackPath(branch.index));
      const picked = await waitState(page, (t) => t.selection.choosed, `${width}x${height}: the pick`,
                                     5000);
      assert.equal(picked.selection.stack, branch.index);
      await tapObject(page, stackPath(branch.index));
      await waitState(page, (t) => !t.selection.choosed && settled(t), "the birds put back");
    }
  });

  test("with no remote values file on the server (404), the game says so once and plays with " +
       "its defaults", async () => {
    site.remove(REMOTE);
    const asked = [];
    const onRequest = (r) => { if (new URL(r.url()).pathname === REMOTE) asked.push(r); };
    page.on("request", onRequest);
    const mark = log.length;
    await page.reload();
    await waitGame(page);
    await waitState(page, (t) => !t.panels.loading, "the loading bar");
    assert.equal(await waitLog(page, log, /ads_skip: /, mark), "[info] ads_skip: False");
    // The skip switch is off by default: the skip button goes on at once, with no video.
    await waitState(page, settled, "a quiet board");
    await tapObject(page, "Canvas/MainPanel/BottomBar/BtnSkip");
    const s = await waitState(page, (t) => t.level === levelNow + 1 && !t.panels.loading,
                              "the next level");
    assert.equal(await shown(page, "AdVideo"), false);
    levelNow = s.level;
    await waitState(page, settled, "the birds to land");
    await shot(page, "12-no-remote-file.png");
    await page.waitForTimeout(1000);  // time for a loop, were there one
    page.off("request", onRequest);
    const since = log.slice(mark);
    assert.deepEqual(since.filter((l) => l.includes("remote config: ")),
                     ["[info] remote config: remote-config.json: not on the server (404); " +
                      "the default values are used"], since.join("\n"));
    assert.deepEqual(since.filter((l) => /^\[error\]|Fetch (encountered|failed)/.test(l)), []);
    assert.equal(asked.length, 1, "the file is asked for once");
    assert.equal((await asked[0].response()).status(), 404);
  });

  test("with the server stopped, a reload starts from the service worker's copy", async () => {
    const cached = await pageEval(page, async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith("perch-")));
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    });
    assert.ok(cached.includes("/perch.wasm") && cached.includes("/perch.data"), cached.join(" "));
    assert.ok(!cached.includes(REMOTE), "the remote values are never kept");
    await site.close();
    site = null;
    const mark = log.length;
    await page.reload();
    await waitGame(page);
    const s = await waitState(page, (t) => !t.panels.loading, "the loading bar, offline");
    assert.equal(s.level, levelNow);
    assert.equal(s.coins, coinsAfterWin);
    await shot(page, "13-offline.png");
    // The remote values cannot be fetched: named and ignored, as a broken file is.
    assert.match(await waitLog(page, log, /remote config: /, mark),
                 /^\[error\] remote config: remote-config.json: cannot be fetched \(.+\); the file is ignored$/);
    assert.deepEqual(errors, [], "no script errors on the page");
  });
});
