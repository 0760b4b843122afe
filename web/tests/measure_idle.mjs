// The page at rest on level 1 with music on and with music off: the main thread's task time over
// 20 s (Chromium's performance metrics) as a share of one core, and how many game frames and
// drawn frames ran meanwhile. A first tap on the paper-free top of the screen starts the audio,
// as a player's first touch does; music off: the saved switch says so before load; and music off
// without any tap, where the page has not started its audio at all.
//   node tests/measure_idle.mjs [site folder] [seconds]
import { launch, PHONE, serve } from "./harness.mjs";
import { SITE } from "./paths.mjs";

const site = process.argv[2] || SITE;
const seconds = Number(process.argv[3] || 20);
const server = await serve(site);
const browser = await launch();
try {
  for (const [music, tap] of [["on", true], ["off", true], ["off", false]]) {
    const context = await browser.newContext(PHONE);
    if (music === "off") await context.addInitScript(() => localStorage.setItem("creasely:MusicEnable", "0"));
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.creaselyInteractiveMs !== undefined, null, { timeout: 30000, polling: 16 });
    if (tap) await page.touchscreen.tap(195, 12);
    await page.waitForTimeout(3000);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    const metric = async () => {
      const { metrics } = await cdp.send("Performance.getMetrics");
      return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
    };
    const steps = () => page.evaluate(() => Module.creaselyLoop.steps);
    const framesBefore = await steps();
    const before = await metric();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const after = await metric();
    const framesAfter = await steps();
    const span = after.Timestamp - before.Timestamp;
    const task = after.TaskDuration - before.TaskDuration;
    if (!(span > 0) || framesAfter === undefined) throw new Error("the page reported no metrics or no frame count");
    console.log(`music ${music}${tap ? "" : ", no tap"}: ${span.toFixed(1)} s at rest on level 1: main-thread CPU ${(100 * task / span).toFixed(2)}% of one core, ` +
      `${framesAfter - framesBefore} game frames`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
