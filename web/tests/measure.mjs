// Measures the built page, as a server would send it and a phone would load it:
// - brotli sizes (brotli -q 11) of the wasm, the JavaScript and the page;
// - everything the first level needs before its first interactive frame: every response the
//   page received from navigation until the level first took presses, each brotli-compressed
//   as it would be sent, summed;
// - navigation to the first drawn frame, the first interactive frame and the first tap that
//   folds, from a local server in headless Chromium (phone emulation, a fresh cache each load),
//   the median of 7 loads, then the same on emulated 3G (150 ms, 1.6 Mbit/s); with each, the
//   page's own marks of its start steps (wasm received, compiled, instantiated, first files in,
//   main, composed, first frame, game scene, interactive), medians;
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

  const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
  // A cold load (a fresh cache, no service worker) timed three ways: the first drawn frame, the
  // first frame in which the level takes presses, and the first tap that folds: a finger tapping
  // the first part of level 1's solution every 50 ms from navigation on, timed at the touch
  // that started a fold. With `network`, Chromium emulates that connection.
  const part = execFileSync(process.env.CREASELY_LEVELS_TOOL || join(site, "../../debug/creasely-levels"),
    ["solve", join(site, "content/levels/lv1.json")], { encoding: "utf8" }).split("\n")[0].trim();
  async function coldLoad(network) {
    const context = await browser.newContext({ ...PHONE, serviceWorkers: "block" });
    const page = await context.newPage();
    if (network) {
      const cdp = await context.newCDPSession(page);
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions", { offline: false, ...network });
    }
    await page.addInitScript(() => {
      window.addEventListener("touchstart", (e) => { window.lastTouchMs = e.timeStamp; }, { capture: true });
    });
    await page.goto(server.url, { waitUntil: "commit" });
    let foldedAt = null;
    for (let tries = 0; foldedAt === null && tries < 2000; tries++) {
      const at = await page.evaluate((id) => window.creaselyTest && creaselyTest.pressPoint(id), part).catch(() => null);
      if (at) {
        await page.touchscreen.tap(at.x, at.y);
        const folded = await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() =>
          r(!creaselyTest.ready() || creaselyTest.levelPassed())))));
        if (folded) foldedAt = await page.evaluate(() => window.lastTouchMs);
      }
      if (foldedAt === null) await page.waitForTimeout(50);
    }
    await interactive(page);
    const [first, ready, steps] = await page.evaluate(() => {
      // The page's own account of its start: its marks, and when the program's two files ended.
      const steps = {};
      for (const m of performance.getEntriesByType("mark")) if (m.name.startsWith("creasely-")) steps[m.name.slice(9)] ??= m.startTime;
      for (const r of performance.getEntriesByType("resource")) {
        const file = new URL(r.name).pathname.split("/").pop();
        if (file === "creasely.js" || file === "creasely.wasm") steps[`${file} received`] = r.responseEnd;
      }
      return [window.creaselyFirstFrameMs, window.creaselyInteractiveMs, steps];
    });
    await context.close();
    return [first, ready, foldedAt, steps];
  }
  const report = async (label, network) => {
    const loads = [];
    for (let i = 0; i < 7; i++) loads.push(await coldLoad(network));
    const column = (k) => loads.map((l) => l[k]);
    const line = (name, values) => `${name} median ${median(values).toFixed(0)} ms (min ${Math.min(...values).toFixed(0)}, ` +
      `max ${Math.max(...values).toFixed(0)})`;
    console.log(`${label}, ${loads.length} cold loads: ${line("first drawn frame", column(0))}; ` +
      `${line("first interactive frame", column(1))}; ${line("first tap that folds", column(2))}`);
    // Where the time went, step by step in the order the median load reached them.
    const names = [...new Set(loads.flatMap((l) => Object.keys(l[3])))];
    const medians = names.map((n) => [n, median(loads.map((l) => l[3][n]).filter((v) => v !== undefined))]);
    medians.sort((a, b) => a[1] - b[1]);
    console.log(`  steps (median ms from navigation): ${medians.map(([n, v]) => `${n} ${v.toFixed(0)}`).join(", ")}`);
  };
  await report("local server");
  // 150 ms latency, 1.6 Mbit/s down, 750 kbit/s up.
  await report("emulated 3G", { latency: 150, downloadThroughput: 200000, uploadThroughput: 93750 });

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
