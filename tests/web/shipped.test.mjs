// The page a player gets (build/web/site, what scripts/web serves and a phone
// installs) in Debian's Chromium as a phone: it starts the game and gives the
// page's scripts no way into it, whatever the address asks for.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { launchPhone, pageEval, serveSite, siteDir } from "./browser.mjs";

describe("the page a player gets", () => {
  let site, browser, context;

  before(async () => {
    site = await serveSite(siteDir);
    ({ browser, context } = await launchPhone());
  });

  after(async () => {
    await browser?.close();
    await site?.close();
  });

  test("starts the game and has no test hook, not even under ?test", async () => {
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    const started = page.waitForEvent("console", {
      predicate: (m) => m.text().startsWith("perch: started"), timeout: 30000 });
    await page.goto(site.url + "index.html?test");
    await started;
    const seen = await pageEval(page, () => ({
      hook: typeof window.perch,
      control: typeof window.Module?._perch_control,
      times: typeof window.Module?._perch_frame_times,
      done: document.getElementById("loading").className,
    }));
    assert.deepEqual(seen, { hook: "undefined", control: "undefined", times: "undefined",
                             done: "done" });
    assert.deepEqual(errors, []);
    // Nor is the protocol's code in what ships.
    for (const file of ["perch.js", "perch.wasm"]) {
      const bytes = readFileSync(join(siteDir, file));
      assert.equal(bytes.includes("perch_control"), false, `${file} names the control hook`);
    }
    await page.close();
  });
});
