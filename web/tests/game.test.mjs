// The whole game in a phone's browser, as a new player meets it: the splash, then level 1; a
// level won by taps, its end sequence, the next level; the rating popup on arriving at level 6;
// a reload resuming the saved level and track (offline play and updates: offline.test.mjs).
// Levels are the shipped ones, played by the presses the level tool's solver names.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { openGame, PHONE, useServedSite, waitForFirstFrame } from "./harness.mjs";
import { SITE } from "./paths.mjs";
import { solution, waitForLevel, winLevel } from "./play.mjs";

describe("the whole game", () => {
  const env = useServedSite(SITE);

  test("the splash shows, then the first level", async () => {
    const context = await env.browser.newContext(PHONE);
    try {
      const page = await context.newPage();
      await page.addInitScript(() => {
        document.addEventListener("DOMContentLoaded", () => {
          const splash = document.getElementById("splash");
          window.splashSeen = !!splash && getComputedStyle(splash).display !== "none" && window.creaselyFirstFrameMs === undefined;
        });
      });
      await page.goto(env.server.url, { waitUntil: "domcontentloaded" });
      assert.equal(await page.evaluate(() => window.splashSeen), true, "the splash comes first");
      await waitForFirstFrame(page);
      await waitForLevel(page, 1);
      assert.equal(await page.locator("#splash").count(), 0, "the splash has gone");
      assert.equal(await page.evaluate(() => creaselyTest.text("Level Label")), "Level 1");
      const progress = await page.evaluate(() => [creaselyProgress.loaded, creaselyProgress.total]);
      assert.ok(progress[1] > 0 && progress[0] >= progress[1], `the splash counted what it waited for: ${progress}`);
    } finally {
      await context.close();
    }
  });

  test("level 1 is won by taps, plays its end sequence, and level 2 follows and is saved", async () => {
    const context = await env.browser.newContext(PHONE);
    try {
      const page = await openGame(context, env.server.url);
      await waitForLevel(page, 1);
      assert.equal(await winLevel(page), 1);
      assert.equal(await page.evaluate(() => creaselyTest.levelPassed()), true);
      await waitForLevel(page, 2);
      assert.equal(await page.evaluate(() => localStorage.getItem("creasely:CurrentLevel")), "2");
      // The next level was fetched during the end sequence; the first visit fetched no further.
      const levels = await page.evaluate(() =>
        Module.creaselyContent.fetched.filter((p) => /^content\/levels\/lv[0-9]+\.json$/.test(p)));
      assert.deepEqual(levels, ["content/levels/lv1.json", "content/levels/lv2.json"]);
    } finally {
      await context.close();
    }
  });

  test("levels 1 to 7: the rating popup at 6 opens the store page, the track offer leaving 7 is taken at once, the shop opens", async () => {
    const context = await env.browser.newContext(PHONE);
    const storePage = /^https:\/\/play\.google\.com\/store\/apps\/details\?id=com\.brisklynx\.creasely$/;
    await context.route(storePage, (route) => route.fulfill({ contentType: "text/html", body: "<p>store</p>" }));
    const tapUi = async (page, name) => {
      const at = await page.evaluate((n) => creaselyTest.uiPoint(n), name);
      assert.ok(at, `'${name}' is on screen`);
      await page.touchscreen.tap(at.x, at.y);
    };
    try {
      const page = await openGame(context, env.server.url);
      for (let level = 1; level <= 5; level++) {
        await waitForLevel(page, level);
        assert.equal(await page.evaluate(() => creaselyTest.active("Popup Rate")), false, `no rating popup at ${level}`);
        await winLevel(page);
      }
      await page.waitForFunction(() => creaselyTest.level() === 6 && creaselyTest.active("Popup Rate"), null, { timeout: 20000 });
      await page.waitForTimeout(600);  // the popup's opening tween
      const opened = context.waitForEvent("page", { timeout: 10000 });
      await tapUi(page, "Confirm");  // "Rate", with the five stars it starts with
      const tab = await opened;
      await tab.waitForLoadState();
      assert.match(tab.url(), storePage);
      assert.deepEqual(await tab.evaluate(() => [window.opener, document.referrer]), [null, ""]);
      await tab.close();
      await page.bringToFront();
      await page.waitForFunction(() => !creaselyTest.active("Popup Rate"), null, { timeout: 5000 });

      for (let level = 6; level <= 7; level++) {
        await waitForLevel(page, level);
        await winLevel(page);
      }
      await page.waitForFunction(() => creaselyTest.level() === 8 && creaselyTest.active("New Music Panel"), null,
        { timeout: 20000 });
      await page.waitForTimeout(600);
      const trackBefore = await page.evaluate(() => creaselyTest.track());
      await tapUi(page, "Unlock");  // no video first: the offer is taken at once
      await page.waitForFunction(() => !creaselyTest.active("New Music Panel"), null, { timeout: 5000 });
      assert.equal(await page.evaluate(() => creaselyTest.active("Ad Overlay")), false, "no video was shown");
      const track = await page.evaluate(() => creaselyTest.track());
      assert.notEqual(track, trackBefore, "the offered track plays");
      assert.equal(await page.evaluate((i) => creaselyTest.getInt(`Track${i}Status`, -1), track), 2, "and is the one selected");
      await page.waitForFunction(() => creaselyTest.trackPlaying(), null, { timeout: 15000 });

      await waitForLevel(page, 8);
      await tapUi(page, "Shop Button");
      await page.waitForFunction(() => creaselyTest.active("Shop Dialog"), null, { timeout: 5000 });
    } finally {
      await context.close();
    }
  });

  test("a reload resumes on the saved level with the same track and theme", async () => {
    const context = await env.browser.newContext(PHONE);
    try {
      const page = await openGame(context, env.server.url);
      await waitForLevel(page, 1);
      await winLevel(page);
      await waitForLevel(page, 2);
      // The track the shop would have selected: its status and the index in use.
      await page.evaluate(() => {
        creaselyTest.setInt("Track0Status", 1);
        creaselyTest.setInt("Track3Status", 2);
        creaselyTest.setInt("CurrentTrackIndex", 3);
        creaselyTest.setInt("Themes0Status", 1);
        creaselyTest.setInt("Themes2Status", 2);
        creaselyTest.setInt("CurrentThemesIndex", 2);
      });
      await page.reload();
      await waitForFirstFrame(page);
      await waitForLevel(page, 2);
      assert.equal(await page.evaluate(() => creaselyTest.track()), 3);
      assert.equal(await page.evaluate(() => creaselyTest.picture("Background")), "themes/theme2.png");
      await page.waitForFunction(() => creaselyTest.trackPlaying(), null, { timeout: 10000 });
      assert.ok(await page.evaluate(() => Module.creaselyContent.fetched.includes("content/music/track03.ogg")),
        "the track was fetched when it first played");
    } finally {
      await context.close();
    }
  });
});

describe("the page on phones", () => {
  const env = useServedSite(SITE);

  for (const viewport of [{ width: 360, height: 640 }, { width: 390, height: 844 }, { width: 430, height: 932 }]) {
    test(`at ${viewport.width} x ${viewport.height} the canvas fills the screen and every control is on it`, async () => {
      const context = await env.browser.newContext({ ...PHONE, viewport });
      try {
        const page = await openGame(context, env.server.url);
        await waitForLevel(page, 1);
        const canvas = await page.evaluate(() => {
          const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
          return { w: c.width, h: c.height, box: [r.left, r.top, r.width, r.height], scale: devicePixelRatio };
        });
        assert.deepEqual(canvas.box, [0, 0, viewport.width, viewport.height]);
        assert.deepEqual([canvas.w, canvas.h], [viewport.width * canvas.scale, viewport.height * canvas.scale],
          "drawn at the screen's full resolution");
        for (const name of ["Sound Button", "Music Button", "Haptics Button", "Hint Button", "Skip Button", "Shop Button", "Level Label"]) {
          const at = await page.evaluate((n) => creaselyTest.uiPoint(n), name);
          assert.ok(at && at.x > 0 && at.x < viewport.width && at.y > 0 && at.y < viewport.height, `${name} at ${JSON.stringify(at)}`);
        }
        for (const part of solution(1)) {
          const at = await page.evaluate((id) => creaselyTest.pressPoint(id), part);
          assert.ok(at && at.y > 0 && at.y < viewport.height, `part ${part} at ${JSON.stringify(at)}`);
        }
      } finally {
        await context.close();
      }
    });
  }

  test("the fold and the win are felt through navigator.vibrate; the haptics switch silences them", async () => {
    const context = await env.browser.newContext(PHONE);
    await context.addInitScript(() => {
      window.vibrations = [];
      navigator.vibrate = (pattern) => { window.vibrations.push(JSON.stringify(pattern)); return true; };
    });
    try {
      const page = await openGame(context, env.server.url);
      await waitForLevel(page, 1);
      await winLevel(page);
      await waitForLevel(page, 2);
      // Light impact for the fold, the warning kind's pattern for the win.
      assert.deepEqual(await page.evaluate(() => window.vibrations), ["12", "[20,60,20]"]);
      const at = await page.evaluate(() => creaselyTest.uiPoint("Haptics Button"));
      await page.touchscreen.tap(at.x, at.y);
      await page.waitForFunction(() => creaselyTest.getInt("HapticEnable", 1) === 0, null, { timeout: 5000 });
      await page.evaluate(() => { window.vibrations.length = 0; });
      await winLevel(page);
      await waitForLevel(page, 3);
      assert.deepEqual(await page.evaluate(() => window.vibrations), []);
    } finally {
      await context.close();
    }
  });
});
