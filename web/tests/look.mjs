// A quick look at the built page as a phone shows it: console lines and a screenshot.
//   node tests/look.mjs [address query] [screenshot file]
import { launch, PHONE, serve } from "./harness.mjs";
import { SITE } from "./paths.mjs";

const server = await serve(SITE);
const browser = await launch();
try {
  const page = await (await browser.newContext(PHONE)).newPage();
  page.on("console", (m) => console.log(`${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => console.log(`pageerror: ${e.message}`));
  await page.goto(server.url + (process.argv[2] || ""));
  await page.waitForFunction(() => window.creaselyFirstFrameMs !== undefined, null, { timeout: 15000 });
  await page.waitForTimeout(1500);
  console.log(JSON.stringify(await page.evaluate(() => ({
    first: window.creaselyFirstFrameMs, loop: Module.creaselyLoop, bytes: Module.creaselyContent.bytes,
    fetched: Module.creaselyContent.fetched.length }))));
  await page.screenshot({ path: process.argv[3] || "/tmp/look.png" });
} finally {
  await browser.close();
  await server.close();
}
