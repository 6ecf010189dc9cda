// The page a player gets (build/web/site, what scripts/web serves and a phone
// installs) in Debian's Chromium as a phone: it starts the game and gives the
// page's scripts no way into it, whatever the address asks for; and a first
// visit moves each file once, compressed, the offline copy included; a file
// that does not arrive is said in plain words with a way to try again; and
// the loading bar follows every byte and only rises; and a late remote values
// file is still used; its manifest shows the browser's install card real
// screenshots of the game, at the sizes it says.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { launchPhone, pageEval, serveSite, shot, siteDir, waitPage } from "./browser.mjs";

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

  test("the manifest has an id and a phone's and a tablet's screenshot, each the size it says",
       async () => {
    const manifest = await (await fetch(site.url + "manifest.webmanifest")).json();
    assert.equal(manifest.id, "./");
    assert.deepEqual(manifest.screenshots.map((s) => s.form_factor).sort(), ["narrow", "wide"]);
    for (const s of manifest.screenshots) {
      const response = await fetch(new URL(s.src, site.url));
      assert.equal(response.status, 200, s.src);
      assert.equal(response.headers.get("content-type"), s.type, s.src);
      const png = Buffer.from(await response.arrayBuffer());
      assert.equal(png.subarray(1, 4).toString(), "PNG", s.src);
      const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
      assert.equal(`${w}x${h}`, s.sizes, s.src);
      // What a browser shows in its install card: neither side under 320 px, neither over
      // 2.3 times the other; a phone's upright, a tablet's on its side.
      assert.ok(Math.min(w, h) >= 320 && Math.max(w, h) <= 2.3 * Math.min(w, h), s.sizes);
      assert.equal(w > h, s.form_factor === "wide", `${s.src}: ${s.sizes}`);
      assert.ok(s.label, `${s.src} has words for a screen reader`);
    }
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

  // Each of the game's files failing as a phone's network fails it: the
  // server's 404, or the connection cut halfway through the file.
  for (const [file, how, words] of [
    ["/perch.wasm", "404", /the game itself \(perch\.wasm\) did not arrive: the server answered 404/],
    ["/perch.wasm", "drop", /the game itself \(perch\.wasm\) did not arrive: the connection was lost/],
    ["/perch.data", "404", /the game's pictures and levels \(perch\.data\) did not arrive/],
    ["/perch.js", "404", /the game's code \(perch\.js\) did not arrive/],
  ]) {
    test(`${file} failing (${how}): fetched once more by itself, then said in plain words; ` +
         `"Try again" starts the game`, async () => {
      const { context: fresh } = await launchPhone(browser);
      const page = await fresh.newPage();
      const errors = [];
      page.on("pageerror", (e) => errors.push(e.message));
      site.fail(file, how);
      const mark = site.requests.length;
      try {
        await page.goto(site.url + "index.html");
        await waitPage(page, () => !document.getElementById("notice").hidden, undefined,
                       "the notice");
        const said = await pageEval(page, () => document.getElementById("notice").innerText);
        assert.match(said, words);
        assert.match(said, /Try again/);
        assert.equal(site.requests.slice(mark).filter((r) => r.path === file).length, 2,
                     "one retry by itself");
        await shot(page, `failed-${file.slice(1)}-${how}.png`);
      } finally {
        site.fail(file, null);
      }
      const started = page.waitForEvent("console", {
        predicate: (m) => m.text().startsWith("perch: started"), timeout: 30000 });
      const box = await page.locator("#notice-button").boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await started;
      assert.equal(await pageEval(page, () => document.getElementById("notice").hidden), true);
      assert.deepEqual(errors, []);
      await fresh.close();
    });
  }

  test("a remote values file that answers late, before the switches are read, is used",
       async () => {
    const { context: fresh } = await launchPhone(browser);
    const page = await fresh.newPage();
    const log = [];
    page.on("console", (m) => log.push(m.text()));
    // The answer is held until the game has asked for it and is waiting.
    let release;
    const held = new Promise((ok) => { release = ok; });
    await page.route("**/remote-config.json", async (route) => {
      await held;
      await route.fulfill({ contentType: "application/json", body: '{"ads_skip": true}' });
    });
    const asked = page.waitForEvent("console", {
      predicate: (m) => m.text() === "[info] Fetching data...", timeout: 30000 });
    await page.goto(site.url + "index.html");
    await asked;
    release();
    const read = await page.waitForEvent("console", {
      predicate: (m) => m.text().startsWith("[info] ads_skip: "), timeout: 30000 });
    assert.equal(read.text(), "[info] ads_skip: True", log.join("\n"));
    assert.ok(log.includes("[info] Fetch completed successfully!"), log.join("\n"));
    assert.ok(log.indexOf("[info] Fetch completed successfully!") < log.indexOf(read.text()));
    await fresh.close();
  });

  test("on a slow network the bar follows every byte and only rises", async () => {
    const { context: fresh } = await launchPhone(browser);
    // The bar's width at every change, and when each of the game's files ended.
    await fresh.addInitScript(() => {
      window.barSeen = [];
      new MutationObserver(() => {
        const fill = document.getElementById("loading-fill");
        if (fill) window.barSeen.push({ at: performance.now(), width: parseFloat(fill.style.width) || 0 });
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ["style"] });
    });
    const page = await fresh.newPage();
    const cdp = await fresh.newCDPSession(page);
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 100, downloadThroughput: 400 * 1024, uploadThroughput: 100 * 1024 });
    const started = page.waitForEvent("console", {
      predicate: (m) => m.text().startsWith("perch: started"), timeout: 60000 });
    await page.goto(site.url + "index.html");
    await started;
    const { seen, ends } = await pageEval(page, () => ({
      seen: window.barSeen,
      ends: performance.getEntriesByType("resource")
        .filter((r) => /perch\.(js|wasm|data)$/.test(r.name)).map((r) => r.responseEnd),
    }));
    assert.equal(ends.length, 3);
    for (let i = 1; i < seen.length; ++i)
      assert.ok(seen[i].width >= seen[i - 1].width,
                `the bar fell: ${JSON.stringify(seen.slice(i - 1, i + 1))}`);
    // From the first file's end to the last's, the bar keeps moving with the
    // bytes of the files still coming.
    const between = new Set(seen.filter((s) => s.at > Math.min(...ends) && s.at < Math.max(...ends))
                                .map((s) => s.width));
    assert.ok(between.size >= 3, `the bar between ${ends.map((e) => e.toFixed(0))} ms: ` +
                                 JSON.stringify(seen.map((s) => [Math.round(s.at), s.width])));
    assert.equal(seen[seen.length - 1].width, 100);
    await fresh.close();
  });
});
