// The page a player gets (build/web/site, what scripts/web serves and a phone
// installs) in Debian's Chromium as a phone: it starts the game and gives the
// page's scripts no way into it, whatever the address asks for; and a first
// visit moves each file once, compressed, the offline copy included.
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

  test("a first visit asks for each file once, compressed, and the offline copy is made of " +
       "what the page fetched", async () => {
    const { context: fresh } = await launchPhone(browser);
    const page = await fresh.newPage();
    const mark = site.requests.length;
    const started = page.waitForEvent("console", {
      predicate: (m) => m.text().startsWith("perch: started"), timeout: 30000 });
    await page.goto(site.url + "index.html");
    await started;
    // The service worker installed, its copy complete.
    const cached = await pageEval(page, async () => {
      const reg = await navigator.serviceWorker.ready;
      const cache = await caches.open((await caches.keys()).find((n) => n.startsWith("perch-")));
      return { active: !!reg.active, files: (await cache.keys()).map((r) => new URL(r.url).pathname) };
    });
    assert.ok(cached.active);
    for (const f of ["/index.html", "/perch.js", "/perch.wasm", "/perch.data", "/manifest.webmanifest"])
      assert.ok(cached.files.includes(f), `${f} is in the offline copy: ${cached.files}`);
    const asked = new Map();
    for (const r of site.requests.slice(mark)) {
      if (r.path === "/remote-config.json") continue;
      asked.set(r.path, [...(asked.get(r.path) || []), r]);
    }
    for (const [path, rs] of asked)
      assert.equal(rs.length, 1, `${path} asked ${rs.length} times: ${JSON.stringify(rs)}`);
    for (const f of ["/index.html", "/perch.js", "/perch.wasm", "/perch.data"]) {
      const [r] = asked.get(f);
      assert.ok(r.encoding === "br" || r.encoding === "gzip", `${f} sent as ${r.encoding || "is"}`);
      const raw = readFileSync(join(siteDir, f.slice(1)));
      assert.ok(r.bytes < raw.length * 0.6, `${f}: ${r.bytes} of ${raw.length} bytes`);
    }
    await fresh.close();
  });
});
