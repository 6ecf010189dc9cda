// The page on phones' screens (the tests' build, Debian's Chromium): a
// pixel ratio of 3 draws at most 2 drawing-buffer pixels a CSS pixel, and a
// finger's tap still lands where it is; on a phone with a notch (the safe
// area's insets as Chromium emulates them) every button and label keeps
// inside the safe area while the sky reaches the edges; on a tablet on its
// side a panel's dim covers the whole page, beside the game's column too.
// Screenshots go to build/web/screenshots.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import {
  launchPhone, openGame, pageEval, safeArea, serveSite, shot, shotColours, stackPath, tapObject,
  testSiteDir, waitState,
} from "./browser.mjs";

const settled = (s) => s.flying === 0 && !s.inputBlocked && !s.stacks.some((b) => b.moving) &&
                       !s.panels.loading;

describe("the page on phones' screens", () => {
  let site, browser;
  before(async () => {
    site = await serveSite(testSiteDir);
    ({ browser } = await launchPhone());
  });
  after(async () => {
    await browser?.close();
    await site?.close();
  });

  test("at a pixel ratio of 3 the canvas draws at twice its CSS size, and a tap picks", async () => {
    const { context } = await launchPhone(browser, { width: 390, height: 844, ratio: 3 });
    const page = await context.newPage();
    const errors = await openGame(page, site.url);
    const s = await waitState(page, settled, "a quiet board");
    const size = await pageEval(page, () => {
      const c = document.getElementById("canvas");
      return [c.width, c.height, devicePixelRatio];
    });
    assert.deepEqual(size, [780, 1688, 3]);
    const branch = s.stacks.find((b) => b.active && b.pressable && b.birds.length > 0);
    await tapObject(page, stackPath(branch.index));
    const picked = await waitState(page, (t) => t.selection.choosed, "the pick", 5000);
    assert.equal(picked.selection.stack, branch.index);
    await shot(page, "screen-ratio-3.png");
    assert.deepEqual(errors, []);
    await context.close();
  });

  // Every button (its press area) and every label's ink on the screen, in the report's
  // drawing-buffer pixels; the branches' press areas reach past the screen's sides on purpose.
  function uiOf(report) {
    const hits = report.hits.filter((h) => !h.path.startsWith("Canvas/Board/"))
      .map((h) => ({ what: `button ${h.path}`, box: h.hit }));
    const labels = report.labels.map((l) => ({ what: `label ${l.path} "${l.text}"`, box: l.ink }));
    return hits.concat(labels);
  }

  test("with a notch every button and label keeps inside the safe area, the art reaches the edges",
       async () => {
    const { context } = await launchPhone(browser, { width: 390, height: 844, ratio: 3 });
    const page = await context.newPage();
    const inset = { top: 59, bottom: 34 };  // CSS pixels: a notch and a home indicator
    await safeArea(page, inset);
    const errors = await openGame(page, site.url);
    await waitState(page, settled, "a quiet board");
    const kept = (report) => {
      const px = report.width / 390;  // drawing-buffer pixels a CSS pixel (2: the cap)
      const top = inset.top * px, bottom = report.height - inset.bottom * px;
      const ui = uiOf(report);
      assert.ok(ui.length >= 8, `buttons and labels: ${ui.length}`);
      for (const { what, box } of ui) {
        assert.ok(box[1] >= top - 0.5, `${what} reaches ${box[1]} px, into the notch (${top})`);
        assert.ok(box[3] <= bottom + 0.5, `${what} reaches ${box[3]} px, over the home ` +
                                          `indicator (${bottom})`);
        assert.ok(box[0] >= -0.5 && box[2] <= report.width + 0.5, `${what} off the screen`);
      }
    };
    const first = await pageEval(page, () => window.perch.report());
    assert.deepEqual([first.width, first.height], [780, 1688]);
    kept(first);
    // The sky under the notch is the game's own art (the top bar's band), not the page's colour.
    const file = await shot(page, "screen-notch-59.png");
    const [edge, page_] = await shotColours(page, readFileSync(file), [[195, 2], [195, 300]]);
    assert.notDeepEqual(edge, [0xbf, 0xe3, 0xf7], `the top edge shows ${edge}`);
    assert.ok(page_.some((c) => c > 0), "a drawn frame");
    // A panel's buttons and labels too.
    await tapObject(page, "Canvas/MainPanel/TopBar/BtnSettings");
    await waitState(page, (s) => s.panels.settings && !s.inputBlocked, "the settings card", 5000);
    const card = await pageEval(page, () => window.perch.report());
    assert.ok(card.openPanels.includes("Canvas/SettingPanel"), JSON.stringify(card.openPanels));
    kept(card);
    await shot(page, "screen-notch-59-settings.png");
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("on a tablet on its side the column stays and a panel's dim covers the whole page",
       async () => {
    const { context } = await launchPhone(browser, { width: 1180, height: 820, ratio: 2 });
    const page = await context.newPage();
    const errors = await openGame(page, site.url);
    await waitState(page, settled, "a quiet board");
    // Beside the column (the page's edge) and in the column's sky, clear of the card.
    const points = [[8, 410], [1172, 410], [330, 200]];
    const before = await shotColours(page, readFileSync(await shot(page, "screen-tablet-1180.png")),
                                     points);
    await tapObject(page, "Canvas/MainPanel/TopBar/BtnSettings");
    await waitState(page, (s) => s.panels.settings && !s.inputBlocked, "the settings card", 5000);
    // The panel's opening has ended when two shots in a row agree.
    let dimmed = null;
    for (let i = 0; i < 50; ++i) {
      const now = await shotColours(
        page, readFileSync(await shot(page, "screen-tablet-1180-settings.png")), points);
      if (dimmed && JSON.stringify(now) === JSON.stringify(dimmed)) break;
      dimmed = now;
      await page.waitForTimeout(100);
    }
    const share = (i) => dimmed[i].reduce((a, c) => a + c, 0) / before[i].reduce((a, c) => a + c, 0);
    for (const i of [0, 1, 2]) assert.ok(share(i) < 0.75, `point ${points[i]} not dimmed: ` +
                                                        `${before[i]} → ${dimmed[i]}`);
    // One dim: the page beside the column darkened as much as the column's sky.
    assert.ok(Math.abs(share(0) - share(2)) < 0.08, `dims differ: ${share(0)} and ${share(2)}`);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
