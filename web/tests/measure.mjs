// Measures the built page: brotli sizes of the wasm and the JavaScript (brotli -q 11, as a
// server would send them), and navigation to first drawn frame from a local server in headless
// Chromium (phone emulation), the median of several fresh loads. Prints figures; judging them
// against targets is the reader's job.
//   node tests/measure.mjs [site folder]
import { execFileSync } from "node:child_process";
import { statSync } from "node:fs";
import { launch, PHONE, serve, waitForFirstFrame } from "./harness.mjs";
import { SITE } from "./paths.mjs";

const site = process.argv[2] || SITE;
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
for (const file of ["creasely.wasm", "creasely.js", "creasely.data", "index.html"]) {
  const path = `${site}/${file}`;
  const compressed = execFileSync("brotli", ["-c", "-q", "11", path]).length;
  console.log(`${file.padEnd(14)} ${kb(statSync(path).size).padStart(9)} raw  ${kb(compressed).padStart(9)} brotli`);
}

const server = await serve(site);
const browser = await launch();
const loads = [];
try {
  for (let i = 0; i < 7; i++) {
    const context = await browser.newContext(PHONE);  // a fresh cache each time
    const page = await context.newPage();
    await page.goto(server.url);
    await waitForFirstFrame(page);
    loads.push(await page.evaluate(() => window.creaselyFirstFrameMs));
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
loads.sort((a, b) => a - b);
console.log(`first frame after navigation: median ${loads[loads.length >> 1].toFixed(0)} ms ` +
  `(min ${loads[0].toFixed(0)}, max ${loads[loads.length - 1].toFixed(0)}, ${loads.length} loads)`);
