// Every fixture level is won in the browser by tapping, one finger press at a time, the parts
// that the level tool's solver names (read from `creasely-levels solve` now, not remembered).
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readdirSync } from "node:fs";
import { openGame, PHONE, useFixtureLevels, useServedSite, waitUntilReady } from "./harness.mjs";
import { FIXTURE_LEVELS, LEVELS_TOOL } from "./paths.mjs";
import { SITE } from "./paths.mjs";

const levels = readdirSync(FIXTURE_LEVELS)
  .map((f) => /^lv([1-9][0-9]*)\.json$/.exec(f))
  .filter(Boolean)
  .map((m) => Number(m[1]))
  .sort((a, b) => a - b);

describe("solver's taps in the browser", () => {
  const env = useServedSite(SITE);

  test("there are fixture levels to play", () => assert.ok(levels.length > 0));

  for (const n of levels) {
    test(`level ${n} is won by the solver's presses`, async () => {
      const out = execFileSync(LEVELS_TOOL, ["solve", `${FIXTURE_LEVELS}/lv${n}.json`], { encoding: "utf8" });
      const presses = out.split("\n").map((s) => s.trim()).filter(Boolean);
      assert.ok(presses.length > 0, "the solver names at least one press");
      const context = await useFixtureLevels(await env.browser.newContext(PHONE));
      try {
        const page = await openGame(context, `${env.server.url}?level=${n}`);
        for (const [i, part] of presses.entries()) {
          await waitUntilReady(page);
          assert.equal(await page.evaluate(() => creaselyTest.levelPassed()), false, `won before press ${i + 1}`);
          const at = await page.evaluate((id) => creaselyTest.pressPoint(id), part);
          assert.ok(at, `part '${part}' can be reached by a tap`);
          await page.touchscreen.tap(at.x, at.y);
        }
        await page.waitForFunction(() => creaselyTest.levelPassed(), null, { timeout: 10000 });
      } finally {
        await context.close();
      }
    });
  }
});
