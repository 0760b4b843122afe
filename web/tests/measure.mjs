// Measures the built page, as a server would send it and a phone would load it:
// - brotli sizes (brotli -q 11) of the wasm, the JavaScript and the page;
// - everything the first level needs before its first interactive frame: every response the
//   page received from navigation until the level first took presses, each brotli-compressed
//   as it would be sent, summed;
// - navigation to the first interactive frame from a local server in headless Chromium (phone
//   emulation, a fresh cache each load), the median of 7 loads;
// - the page's CPU time over 10 s idle on level 1 (the main thread's task time from Chromium's
//   performance metrics), as a share of one core; and how many animation frames ran meanwhile.
// Prints figures; judging them against targets is the reader's job.
//   node tests/measure.mjs [site folder]
import { execFileSync } from "node:child_process";
import { readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { launch, PHONE, serve } from "./harness.mjs";
import { SITE } from "./paths.mjs";

const site = process.argv[2] || SITE;
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const brotli = (bytes) => execFileSync("brotli", ["-c", "-q", "11"], { input: bytes, maxBuffer: 1 << 28 }).length;
for (const file of ["creasely.wasm", "creasely.js", "index.html", "sw.js"]) {
  const bytes = readFileSync(join(site, file));
  console.log(`${file.padEnd(14)} ${kb(statSync(join(site, file)).size).padStart(9)} raw  ${kb(brotli(bytes)).padStart(9)} brotli`);
}

const server = await serve(site);
const browser = await launch();
const interactive = (page) =>
  page.waitForFunction(() => window.creaselyInteractiveMs !== undefined, null, { timeout: 30000, polling: 16 });
try {
  // What the first level needs: the responses received before its first interactive frame.
  {
    const context = await browser.newContext({ ...PHONE, serviceWorkers: "block" });
    const page = await context.newPage();
    const responses = [];
    let done = false;
    page.on("response", async (response) => {
      if (done || !response.url().startsWith(server.url)) return;
      try {
        responses.push({ path: response.url().slice(server.url.length) || "index.html", body: await response.body() });
      } catch {}
    });
    await page.goto(server.url);
    await interactive(page);
    done = true;
    let raw = 0, sent = 0;
    const lines = [];
    for (const r of responses) {
      const size = brotli(r.body);
      raw += r.body.length;
      sent += size;
      lines.push([size, r.path]);
    }
    lines.sort((a, b) => b[0] - a[0]);
    console.log(`first level before its first interactive frame: ${responses.length} files, ${kb(raw)} raw, ${kb(sent)} brotli`);
    for (const [size, path] of lines.slice(0, 6)) console.log(`  ${kb(size).padStart(9)}  ${path}`);
    await context.close();
  }

  const loads = [];
  for (let i = 0; i < 7; i++) {
    const context = await browser.newContext({ ...PHONE, serviceWorkers: "block" });  // a fresh cache each time
    const page = await context.newPage();
    await page.goto(server.url);
    await interactive(page);
    loads.push(await page.evaluate(() => [window.creaselyFirstFrameMs, window.creaselyInteractiveMs]));
    await context.close();
  }
  const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
  const firstFrames = loads.map((l) => l[0]), interactives = loads.map((l) => l[1]);
  console.log(`navigation to first drawn frame: median ${median(firstFrames).toFixed(0)} ms`);
  console.log(`navigation to first interactive frame: median ${median(interactives).toFixed(0)} ms ` +
    `(min ${Math.min(...interactives).toFixed(0)}, max ${Math.max(...interactives).toFixed(0)}, ${loads.length} loads)`);

  // Idle: level 1 at rest for 10 s after it settled.
  {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    await page.goto(server.url);
    await interactive(page);
    await page.waitForTimeout(3000);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    const metric = async () => {
      const { metrics } = await cdp.send("Performance.getMetrics");
      return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
    };
    const framesBefore = await page.evaluate(() => Module.creaselyLoop.steps);
    const before = await metric();
    await new Promise((r) => setTimeout(r, 10000));
    const after = await metric();
    const framesAfter = await page.evaluate(() => Module.creaselyLoop.steps);
    const seconds = after.Timestamp - before.Timestamp;
    const task = after.TaskDuration - before.TaskDuration;
    console.log(`idle on level 1 for ${seconds.toFixed(1)} s: main-thread CPU ${(100 * task / seconds).toFixed(2)}% of one core, ` +
      `script ${(1000 * (after.ScriptDuration - before.ScriptDuration)).toFixed(0)} ms, ${framesAfter - framesBefore} game frames`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
