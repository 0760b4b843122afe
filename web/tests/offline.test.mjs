// The game a phone player keeps: played offline after a first visit, moved to a new release
// cleanly, downloaded once, resumed on any saved level, started without seams, heard through an
// AudioWorklet. Each test serves the built site from its own server, so it can count the bytes
// sent and switch the release the server holds.
import { describe, test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, openGame, PHONE, serve, waitForFirstFrame } from "./harness.mjs";
import { SITE } from "./paths.mjs";
import { solution, waitForLevel, winLevel } from "./play.mjs";

const ROOT = resolve(fileURLToPath(import.meta.url), "../../..");
const table = () => JSON.parse(readFileSync(join(SITE, "files.json"), "utf8"));

// A second release of the same build: level 2's file and the program's script differ in bytes.
function secondRelease() {
  const dir = mkdtempSync(join(tmpdir(), "creasely-release-"));
  execFileSync("node", [join(ROOT, "web/tools/assemble_site.mjs"), join(SITE, ".."), dir,
    "--append", "content/levels/lv2.json=\n", "--append", "creasely.js=\n"], { stdio: "ignore" });
  return dir;
}

async function tapUi(page, name) {
  const at = await page.evaluate((n) => creaselyTest.uiPoint(n), name);
  assert.ok(at, `'${name}' is on screen`);
  await page.touchscreen.tap(at.x, at.y);
}

// Until the service worker controls the page and has kept every file of the site.
async function waitUntilKept(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
  await page.waitForFunction(() => window.creaselyCachedAll !== undefined, null, { timeout: 120000, polling: 250 });
}

const versionOf = (page) => page.evaluate(() => creaselySite.version);

describe("the game a phone player keeps", () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { await browser?.close(); });

  test("offline: the no-internet popup closes, a level is won offline, and the popup shows again at the next loss", async () => {
    const server = await serve(SITE);
    const context = await browser.newContext(PHONE);
    try {
      const page = await openGame(context, server.url);
      await waitForLevel(page, 1);
      await winLevel(page);  // moving on from the first level keeps the whole game
      await waitForLevel(page, 2);
      await waitUntilKept(page);
      await context.setOffline(true);
      await page.reload();
      await waitForFirstFrame(page);
      await waitForLevel(page, 2);
      await page.waitForFunction(() => creaselyTest.active("Popup No Internet"), null, { timeout: 10000 });
      await page.waitForTimeout(600);  // the popup's opening tween
      await tapUi(page, "Close");
      await page.waitForFunction(() => !creaselyTest.active("Popup No Internet"), null, { timeout: 5000 });
      await winLevel(page);
      await waitForLevel(page, 3);
      assert.equal(await page.evaluate(() => localStorage.getItem("creasely:CurrentLevel")), "3");
      assert.equal(await page.evaluate(() => creaselyTest.active("Popup No Internet")), false, "closed, it stays closed offline");
      // Back online and offline again while the page rests: the change alone wakes the game.
      await page.waitForFunction(() => Module.creaselyLoop.paused, null, { timeout: 30000, polling: 50 });
      await context.setOffline(false);
      await page.waitForFunction(() => creaselyTest.online(), null, { timeout: 5000 });
      await page.waitForFunction(() => Module.creaselyLoop.paused, null, { timeout: 30000, polling: 50 });
      await context.setOffline(true);
      await page.waitForFunction(() => creaselyTest.active("Popup No Internet"), null, { timeout: 5000 });
      const broken = page.lines.filter((l) => /could not be fetched|no level template|has no paper/.test(l));
      assert.deepEqual(broken, []);
    } finally {
      await context.close();
      await server.close();
    }
  });

  test("offline, the app icons and every file the manifest names answer from the worker", async () => {
    const server = await serve(SITE);
    const context = await browser.newContext(PHONE);
    try {
      const page = await openGame(context, server.url);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
      const manifest = JSON.parse(readFileSync(join(SITE, "manifest.webmanifest"), "utf8"));
      const wanted = ["manifest.webmanifest", ...manifest.icons.map((i) => i.src)];
      await context.setOffline(true);
      const statuses = await page.evaluate((paths) => Promise.all(paths.map((p) => fetch(p).then((r) => r.status, () => 0))), wanted);
      assert.deepEqual(statuses, wanted.map(() => 200), wanted.join(", "));
    } finally {
      await context.close();
      await server.close();
    }
  });

  test("one download: a first visit sends each file once, within 5 % of the files' sum", async () => {
    const server = await serve(SITE);
    const context = await browser.newContext(PHONE);
    try {
      const page = await openGame(context, server.url);
      await waitForLevel(page, 1);
      await winLevel(page);
      await waitForLevel(page, 2);
      await waitUntilKept(page);
      const files = table().files;
      const distinct = new Map();
      for (const r of server.log) if (r.status === 200) distinct.set(r.path, r.bytes);
      const sum = [...distinct.values()].reduce((a, b) => a + b, 0);
      const sent = server.sent();
      const twice = [];
      const seen = new Set();
      for (const r of server.log) {
        if (r.status !== 200) continue;
        if (seen.has(r.path)) twice.push(r.path);
        seen.add(r.path);
      }
      const everything = Object.values(files).reduce((a, f) => a + f[0], 0);
      console.log(`first visit with background caching: ${sent} bytes sent for ${distinct.size} files of ${sum} bytes ` +
        `(${(100 * (sent / sum - 1)).toFixed(2)} % above; the site is ${everything} bytes uncompressed)`);
      assert.ok(sent <= sum * 1.05, `${sent} bytes sent for files of ${sum} bytes; sent twice: ${twice.join(", ")}`);
      // The first screen's files came in one pack, so the server never saw most of them asked
      // for by name: what counts is that the worker's cache holds every file of the site.
      const kept = await page.evaluate(async () => {
        const cache = await caches.open("creasely-" + creaselySite.version);
        return (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1));
      });
      assert.deepEqual(Object.keys(files).filter((f) => !kept.includes(f)), [], "every file of the site was kept");
      assert.ok([...distinct.keys()].some((p) => p.endsWith("content/first-screen.pack")), "a first visit takes the first screen's files in one pack");
    } finally {
      await context.close();
      await server.close();
    }
  });

  test("a new release mid-session: the page plays on its own version, and one reload moves to the new one", async () => {
    const server = await serve(SITE);
    const release = secondRelease();
    const context = await browser.newContext(PHONE);
    try {
      const page = await openGame(context, server.url);
      const first = await versionOf(page);
      await waitForLevel(page, 1);
      await winLevel(page);
      await waitForLevel(page, 2);
      await waitUntilKept(page);
      server.setRoot(release);
      const level2 = await page.evaluate(() => FS.readFile("/content/levels/lv2.json", { encoding: "utf8" }));
      // Still the old page: level 3 comes from its own version's cache, nothing from the network.
      const before = server.log.length;
      await winLevel(page);
      await waitForLevel(page, 3);
      assert.equal(await versionOf(page), first);
      const fetchedSince = server.log.slice(before).filter((r) => r.status === 200 && /^\/content\//.test(r.path));
      assert.deepEqual(fetchedSince.map((r) => r.path), [], "the old page fetched no file of the new release");
      // Moving on to level 3 let the page learn of the release: its worker is installed, waiting.
      const waiting = () => page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting)));
      for (let t = 0; t < 150 && !(await waiting()); t++) await page.waitForTimeout(200);
      assert.equal(await waiting(), true, "the new release's worker is installed and waiting");
      // One reload: the new version, its own level 3 with paper.
      await page.reload();
      await waitForFirstFrame(page);
      await waitForLevel(page, 3);
      const second = await versionOf(page);
      if (process.env.DEBUG_UPDATE) console.log(JSON.stringify(server.log.slice(before)), await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => [r.active && r.active.state, !!r.waiting, !!r.installing])));
      assert.notEqual(second, first, "the reload runs the new release");
      assert.equal(await page.evaluate(() => creaselyTest.level()), 3);
      assert.ok(await page.evaluate((p) => creaselyTest.pressPoint(p), solution(3)[0]), "level 3 has paper");
      assert.notEqual(level2, "", "the old level 2 was read");
    } finally {
      await context.close();
      await server.close();
      rmSync(release, { recursive: true, force: true });
    }
  });

  test("a new release before the old one was kept: the page never mixes them and lands on the new one in one reload", async () => {
    const server = await serve(SITE);
    const release = secondRelease();
    const context = await browser.newContext(PHONE);
    try {
      const page = await openGame(context, server.url);
      const first = await versionOf(page);
      await waitForLevel(page, 1);
      // The release changes while the first visit still has level 2 to fetch.
      server.setRoot(release);
      const loads = [];
      page.on("load", () => loads.push(Date.now()));
      // The win sends for level 2, which only the new release has: the page reloads onto it,
      // cutting the end sequence short.
      await winLevel(page).catch(() => {});
      await page.waitForFunction((v) => window.creaselySite && creaselySite.version !== v && window.creaselyTest &&
        creaselyTest.level() === 1 && creaselyTest.ready(), first, { timeout: 30000, polling: 100 })
        .catch((e) => { throw new Error(e.message + "\n" + page.lines.join("\n")); });
      assert.equal(loads.length, 1, "one reload");
      // Level 1 was won but not left: the saved level is still 1, and the new release plays it.
      await waitForLevel(page, 1);
      await winLevel(page);
      await waitForLevel(page, 2);
      assert.ok(await page.evaluate((p) => creaselyTest.pressPoint(p), solution(2)[0]), "level 2 has paper");
      const mixed = page.lines.filter((l) => /no level template|has no paper|stands in/.test(l));
      assert.deepEqual(mixed, []);
    } finally {
      await context.close();
      await server.close();
      rmSync(release, { recursive: true, force: true });
    }
  });
});
