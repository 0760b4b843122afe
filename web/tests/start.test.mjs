// How the game starts in a phone's browser: on whatever level the player saved (a damaged value
// warned about), with the page's splash handing over to the game's start-up screen without a
// seam, and sound through an AudioWorklet (a ScriptProcessor where the browser has none).
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { openGame, PHONE, useServedSite } from "./harness.mjs";
import { SITE } from "./paths.mjs";
import { waitForLevel } from "./play.mjs";

// The level manager's fold-back onto the shipped 1..200: steps of 190 down to 200 or below.
const templateOf = (n) => (n <= 200 ? n : n - Math.ceil((n - 200) / 190) * 190);

describe("starting the game", () => {
  const env = useServedSite(SITE);

  const saved = [
    { stored: "12500", level: 12500, template: templateOf(12500) },
    { stored: "2147483647", level: 2147483647, template: templateOf(2147483647) },
    { stored: "391", level: 391, template: 11 },
    { stored: "not a number", level: 1, template: 1, warning: /CurrentLevel.*not a valid int/ },
    { stored: "-5", level: 1, template: 1, warning: /not a level number/ }
  ];
  for (const c of saved) {
    test(`a stored level of "${c.stored}" opens level ${c.level} with the paper of template ${c.template}`, async () => {
      const context = await env.browser.newContext(PHONE);
      await context.addInitScript((value) => {
        if (!sessionStorage.getItem("seeded")) {
          localStorage.setItem("creasely:CurrentLevel", value);
          sessionStorage.setItem("seeded", "1");
        }
      }, c.stored);
      try {
        const page = await openGame(context, env.server.url);
        await waitForLevel(page, c.level);
        assert.equal(await page.evaluate(() => creaselyTest.text("Level Label")), `Level ${c.level}`);
        assert.equal(await page.evaluate(() => creaselyTest.template()), c.template);
        const warned = page.lines.filter((l) => c.warning && c.warning.test(l));
        if (c.warning) assert.equal(warned.length, 1, page.lines.join("\n"));
        assert.deepEqual(page.lines.filter((l) => /no level template|has no paper|could not be fetched/.test(l)), []);
        // The page fetched the template's own files first, not another level's.
        const levels = await page.evaluate(() => Module.creaselyContent.fetched.filter((p) => /^content\/levels\/lv/.test(p)));
        assert.deepEqual(levels, [`content/levels/lv${c.template}.json`]);
      } finally {
        await context.close();
      }
    });
  }

  test("the splash's logo is never a broken image, and its bar hands its share to the game's", async () => {
    const context = await env.browser.newContext(PHONE);
    try {
      const page = await context.newPage();
      await page.addInitScript(() => {
        window.splashStates = [];
        document.addEventListener("DOMContentLoaded", () => {
          const logo = document.getElementById("splash-logo");
          const look = () => {
            if (!document.getElementById("splash")) return;
            window.splashStates.push({
              shown: getComputedStyle(logo).visibility !== "hidden",
              decoded: logo.complete && logo.naturalWidth > 0,
              bar: document.getElementById("splash-fill").style.width
            });
            requestAnimationFrame(look);
          };
          look();
        });
      });
      await page.goto(env.server.url);
      await page.waitForFunction(() => window.creaselyInteractiveMs !== undefined, null, { timeout: 30000 });
      const states = await page.evaluate(() => window.splashStates);
      assert.ok(states.length > 0);
      assert.deepEqual(states.filter((s) => s.shown && !s.decoded), [], "a logo on screen is always a decoded picture");
      assert.equal(parseFloat(states[states.length - 1].bar), 80, "the page fills its share of the bar before the game goes on");
    } finally {
      await context.close();
    }
  });

  for (const browserHas of ["worklet", "script-processor"]) {
    test(`sound plays through ${browserHas === "worklet" ? "an AudioWorklet" : "a ScriptProcessor where there is no AudioWorklet"}`, async () => {
      const context = await env.browser.newContext(PHONE);
      if (browserHas !== "worklet") await context.addInitScript(() => { delete window.AudioWorkletNode; });
      try {
        const page = await openGame(context, env.server.url);
        await waitForLevel(page, 1);
        const at = await page.evaluate(() => creaselyTest.uiPoint("Level Label"));
        await page.touchscreen.tap(at.x, at.y);
        await page.waitForFunction(() => Module.creaselyAudio.kind !== null && Module.creaselyAudio.blocksMixed > 5, null,
          { timeout: 10000 });
        assert.equal(await page.evaluate(() => Module.creaselyAudio.kind), browserHas);
        if (browserHas === "worklet") {
          assert.deepEqual(page.lines.filter((l) => /ScriptProcessor|deprecat/i.test(l)), []);
        }
      } finally {
        await context.close();
      }
    });
  }
});
