// The page on phones' screens (the tests' build, Debian's Chromium): a
// pixel ratio of 3 draws at most 2 drawing-buffer pixels a CSS pixel, and a
// finger's tap still lands where it is. Screenshots go to build/web/screenshots.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import {
  launchPhone, openGame, pageEval, serveSite, shot, stackPath, tapObject, testSiteDir, waitState,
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
});
