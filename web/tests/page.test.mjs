// The page in a phone browser: first frame, a tap folds a flap, the store survives a reload,
// reachability follows the browser, addresses open without a handle on the game, and sound
// starts with the first tap and pauses while the page is hidden.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { near, openGame, useFixtureLevels, PHONE, probe, rgba, useServedSite, waitForFirstFrame, waitUntilReady } from "./harness.mjs";
import { FIXTURE_LEVELS, SITE } from "./paths.mjs";

// The page opened on one level ("?level=1": the fixture level, with no level manager around it).
describe("web page", () => {
  const env = useServedSite(SITE);
  let context;
  const fresh = async () => {
    await context?.close();
    context = await useFixtureLevels(await env.browser.newContext(PHONE));
    return context;
  };

  test("the first frame is drawn at the phone's full resolution", async () => {
    const page = await openGame(await fresh(), env.server.url + "?level=1");
    const size = await page.evaluate(() => [canvas.width, canvas.height, Number(canvas.dataset.frames)]);
    assert.deepEqual(size.slice(0, 2), [390 * 3, 844 * 3]);
    assert.ok(size[2] >= 1);
    const level = JSON.parse(await readFile(`${FIXTURE_LEVELS}/lv1.json`, "utf8"));
    const flap = await page.evaluate(() => creaselyTest.pressPoint("flap"));
    const [onFlap, corner] = await probe(page, [flap, { x: 2, y: 2 }]);
    assert.ok(near(onFlap, rgba(level.paper.back)), `flap shows its back face, got ${onFlap}`);
    assert.ok(!near(corner, onFlap), "the paper stands out from the background");
    assert.deepEqual(page.lines.filter((l) => l.startsWith("pageerror")), []);
  });

  test("a tap on the flap folds it over its line", async () => {
    const page = await openGame(await fresh(), env.server.url + "?level=1");
    const flap = await page.evaluate(() => creaselyTest.pressPoint("flap"));
    const [before, background] = await probe(page, [flap, { x: 2, y: 2 }]);
    assert.ok(!near(before, background));
    await page.touchscreen.tap(flap.x, flap.y);
    await waitUntilReady(page);
    const [afterFold] = await probe(page, [flap]);
    assert.ok(near(afterFold, background), `the flap left its place: ${before} -> ${afterFold}`);
    assert.equal(await page.evaluate(() => creaselyTest.levelPassed()), true, "one flap folded wins level 1");
  });

  test("the finished picture stays under the paper before and after the flap turns past half way", async () => {
    // Level 1's picture lies over the base (world x -1.5..0.5); the flap (x 0.5..1.5) turns over
    // x = 0.5 onto it. During play only paper shows there, before the flap turns and after it
    // has turned past half way (its printed face is blank over the base); a picture drawn over
    // the paper would show its colours there from the first frame.
    const page = await openGame(await fresh(), env.server.url + "?level=1");
    const level = JSON.parse(await readFile(`${FIXTURE_LEVELS}/lv1.json`, "utf8"));
    const paper = (c) => near(c, rgba(level.paper.back)) || near(c, rgba(level.paper.front));
    const [base, flap] = await page.evaluate(() => [creaselyTest.pressPoint("base"), creaselyTest.pressPoint("flap")]);
    // Where the flap lands: a third of the way from the base's press point to the flap's.
    const landing = { x: base.x + (flap.x - base.x) / 3, y: (base.y + flap.y) / 2 };
    const [before, flapBefore] = await probe(page, [landing, flap]);
    assert.ok(paper(before), `plain paper over the base before the fold, got ${before}`);
    assert.ok(near(flapBefore, rgba(level.paper.back)), `the flap's plain face, got ${flapBefore}`);
    await page.touchscreen.tap(flap.x, flap.y);
    await waitUntilReady(page);
    const [after, flapAfter, background] = await probe(page, [landing, flap, { x: 2, y: 2 }]);
    assert.ok(near(flapAfter, background), `the flap has turned past half way, got ${flapAfter}`);
    assert.ok(paper(after), `plain paper under the turned flap, got ${after}`);
  });

  test("at rest the page runs no animation frames, and a tap wakes it for the fold", async () => {
    const page = await openGame(await fresh(), env.server.url + "?level=1");
    // At rest with no timer set: the outside services' first answers (an ad load) have come.
    await page.waitForFunction(() => Module.creaselyLoop.paused && !Module.creaselyLoop.timer, null, { timeout: 8000 });
    const resting = await page.evaluate(() => Module.creaselyLoop.steps);
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => Module.creaselyLoop.steps), resting, "no frame runs while at rest");
    const flap = await page.evaluate(() => creaselyTest.pressPoint("flap"));
    await page.touchscreen.tap(flap.x, flap.y);
    await page.waitForFunction(() => creaselyTest.levelPassed(), null, { timeout: 5000 });
    const awake = await page.evaluate(() => Module.creaselyLoop.steps);
    assert.ok(awake > resting + 10, `the fold ran frame by frame: ${resting} -> ${awake}`);
    await page.waitForFunction(() => Module.creaselyLoop.paused, null, { timeout: 5000 });
  });

  test("a tap beside the paper does nothing", async () => {
    const page = await openGame(await fresh(), env.server.url + "?level=1");
    await page.touchscreen.tap(20, 20);
    await waitUntilReady(page);
    assert.equal(await page.evaluate(() => creaselyTest.levelPassed()), false);
  });

  test("a value set in the store is in localStorage at once and survives a reload", async () => {
    const page = await openGame(await fresh(), env.server.url + "?level=1");
    await page.evaluate(() => creaselyTest.setInt("CurrentLevel", 7));
    assert.equal(await page.evaluate(() => localStorage.getItem("creasely:CurrentLevel")), "7");
    await page.reload();
    await waitForFirstFrame(page);
    assert.equal(await page.evaluate(() => creaselyTest.getInt("CurrentLevel", 1)), 7);
  });

  test("a stored value that is not an int reads as the default with a warning", async () => {
    const page = await openGame(await fresh(), env.server.url + "?level=1");
    await page.evaluate(() => localStorage.setItem("creasely:SoundEnable", "yes"));
    page.lines.length = 0;
    await page.reload();
    await waitForFirstFrame(page);
    assert.equal(await page.evaluate(() => creaselyTest.getInt("SoundEnable", 1)), 1);
    assert.ok(page.lines.some((l) => l.includes("SoundEnable") && l.includes("not a valid int")), page.lines.join("\n"));
  });

  test("reachability follows the browser's online and offline events", async () => {
    const ctx = await fresh();
    const page = await openGame(ctx, env.server.url + "?level=1");
    assert.equal(await page.evaluate(() => creaselyTest.online()), true);
    await ctx.setOffline(true);
    await page.waitForFunction(() => !creaselyTest.online(), null, { timeout: 5000 });
    await ctx.setOffline(false);
    await page.waitForFunction(() => creaselyTest.online(), null, { timeout: 5000 });
  });

  test("an address opens in a new tab with no opener and no referrer; others are refused", async () => {
    const ctx = await fresh();
    await ctx.route("https://store.example/**", (route) =>
      route.fulfill({ contentType: "text/html", body: "<p>store page</p>" })
    );
    const page = await openGame(ctx, env.server.url + "?level=1");
    const opened = ctx.waitForEvent("page");
    assert.equal(await page.evaluate(() => creaselyTest.openUrl("https://store.example/app?id=1")), true);
    const tab = await opened;
    await tab.waitForLoadState();
    assert.equal(tab.url(), "https://store.example/app?id=1");
    assert.deepEqual(await tab.evaluate(() => [window.opener, document.referrer]), [null, ""]);
    assert.equal(await page.evaluate(() => creaselyTest.openUrl("javascript:alert(1)")), false);
    assert.equal(ctx.pages().length, 2);
  });

  test("sound starts with the first tap and pauses while the page is hidden", async () => {
    const page = await openGame(await fresh(), env.server.url + "?level=1");
    assert.equal(await page.evaluate(() => Module.creaselyAudio.context), null, "no sound before a gesture");
    await page.touchscreen.tap(20, 20);
    await page.waitForFunction(() => Module.creaselyAudio.context?.state === "running", null, { timeout: 5000 });
    await page.waitForFunction(() => Module.creaselyAudio.blocksMixed > 3, null, { timeout: 5000 });
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await page.waitForFunction(() => Module.creaselyAudio.context.state === "suspended", null, { timeout: 5000 });
    const pulled = await page.evaluate(() => Module.creaselyAudio.blocksMixed);
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => Module.creaselyAudio.blocksMixed), pulled, "no mixing while hidden");
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => false });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await page.waitForFunction(() => Module.creaselyAudio.context.state === "running", null, { timeout: 5000 });
  });
});
