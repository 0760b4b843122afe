// Screenshots of the game in a phone's browser for docs/web: the splash, level 1, a fold in
// progress, the end-of-level sequence, the rating popup, the track offer, the shop.
//   node tests/screenshots.mjs [site folder] [output folder]
import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { launch, PHONE, serve, waitForFirstFrame } from "./harness.mjs";
import { SITE } from "./paths.mjs";
import { waitForLevel, winLevel } from "./play.mjs";

const site = process.argv[2] || SITE;
const out = resolve(process.argv[3] || new URL("../../docs/web", import.meta.url).pathname);
mkdirSync(out, { recursive: true });
const server = await serve(site);
const browser = await launch();
const shot = (page, name) => page.screenshot({ path: `${out}/${name}.png`, scale: "css" });
// The same readiness and taps as the browser tests.
const ready = (page, n) => waitForLevel(page, n);
const win = (page) => winLevel(page);
const tap = async (page, name) => {
  const at = await page.evaluate((n) => creaselyTest.uiPoint(n), name);
  await page.touchscreen.tap(at.x, at.y);
};
try {
  {
    // The page's own splash, with the program held back so it stays up.
    const held = await browser.newContext(PHONE);
    const page = await held.newPage();
    await page.route(/creasely\.js(\?.*)?$/, () => {});
    await page.goto(server.url, { waitUntil: "domcontentloaded" });
    await page.waitForFunction(() => document.getElementById("splash-logo").naturalWidth > 0);
    await shot(page, "splash");
    await held.close();
  }
  const context = await browser.newContext(PHONE);
  await context.route(/^https:\/\/creasely\.example\//, (route) => route.fulfill({ contentType: "text/html", body: "" }));
  const page = await context.newPage();
  await page.goto(server.url);
  await waitForFirstFrame(page);
  await ready(page, 1);
  await shot(page, "level1");
  await win(page);
  await page.waitForTimeout(700);
  await shot(page, "end-sequence");
  for (let level = 2; level <= 5; level++) {
    await ready(page, level);
    await win(page);
  }
  await page.waitForFunction(() => creaselyTest.active("Popup Rate"), null, { timeout: 20000 });
  await page.waitForTimeout(800);
  await shot(page, "rating-popup");
  await tap(page, "Star 1");  // one star: the popup closes without the store page
  await page.waitForTimeout(100);
  await tap(page, "Confirm");
  for (let level = 6; level <= 7; level++) {
    await ready(page, level);
    await win(page);
  }
  await page.waitForFunction(() => creaselyTest.active("New Music Panel"), null, { timeout: 20000 });
  await page.waitForTimeout(800);
  await shot(page, "track-offer");
  await tap(page, "Cancel");
  await ready(page, 8);
  await tap(page, "Shop Button");
  await page.waitForTimeout(900);
  await shot(page, "shop");
  await context.close();
  for (const viewport of [{ width: 360, height: 640 }, { width: 430, height: 932 }]) {
    const small = await browser.newContext({ ...PHONE, viewport });
    const p = await small.newPage();
    await p.goto(server.url);
    await waitForFirstFrame(p);
    await ready(p, 1);
    await shot(p, `level1-${viewport.width}x${viewport.height}`);
    await small.close();
  }
  console.log(`screenshots in ${out}`);
} finally {
  await browser.close();
  await server.close();
}
