// Writes the screenshots the web app manifest shows in a browser's install
// card (web/screenshots/): the game as a phone shows it upright ("narrow")
// and as a tablet or desktop shows it on its side ("wide"), each at one CSS
// pixel a pixel. Taken from the tests' build once the board is quiet; run it
// after the web build when the game's look changes, and keep the sizes in
// web/manifest.webmanifest in step:
//   node web/screenshots.mjs
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import {
  launchPhone, openGame, serveSite, shot, testSiteDir, waitState,
} from "../tests/web/browser.mjs";

const dir = join(dirname(fileURLToPath(import.meta.url)), "screenshots");
const screens = [
  { name: "narrow.png", width: 390, height: 844 },
  { name: "wide.png", width: 1180, height: 820 },
];

const site = await serveSite(testSiteDir);
const { browser } = await launchPhone();
try {
  for (const s of screens) {
    const { context } = await launchPhone(browser, { width: s.width, height: s.height, ratio: 1 });
    const page = await context.newPage();
    const errors = await openGame(page, site.url);
    await waitState(page, (st) => st.flying === 0 && !st.inputBlocked && !st.panels.loading &&
                                  !st.stacks.some((b) => b.moving), "a quiet board");
    console.log(await shot(page, s.name, { scale: 1, dir }));
    if (errors.length) throw new Error(`the page failed: ${errors.join("; ")}`);
    await context.close();
  }
} finally {
  await browser.close();
  await site.close();
}
