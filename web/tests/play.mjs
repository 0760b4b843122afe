// Playing the shipped levels on screen, as the browser tests do: the presses the level tool's
// solver names, tapped where the part shows.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { waitUntilReady } from "./harness.mjs";
import { LEVELS_TOOL, SHIPPED_LEVELS } from "./paths.mjs";

const solutions = new Map();
export function solution(level) {
  if (!solutions.has(level)) {
    const out = execFileSync(LEVELS_TOOL, ["solve", `${SHIPPED_LEVELS}/lv${level}.json`], { encoding: "utf8" });
    solutions.set(level, out.split("\n").map((s) => s.trim()).filter(Boolean));
  }
  return solutions.get(level);
}

// Until the level manager shows `level` and its paper takes presses. After a win that waits out
// the end sequence and the next level's build, which on two busy cores can take over 20 s.
export async function waitForLevel(page, level) {
  await page.waitForFunction((n) => creaselyTest.level() === n && !creaselyTest.ending() && creaselyTest.ready(),
    level, { timeout: 30000, polling: 50 });
  await waitUntilReady(page);
}

// Plays the level on screen by the solver's taps; resolves once the end sequence has begun.
export async function winLevel(page) {
  const level = await page.evaluate(() => creaselyTest.level());
  for (const part of solution(level)) {
    await waitUntilReady(page);
    const found = await page.waitForFunction((id) => creaselyTest.pressPoint(id), part, { timeout: 5000 }).catch(() => null);
    const at = found && (await found.jsonValue());
    if (!at) await page.screenshot({ path: `/tmp/creasely-unreachable-${level}-${part}.png` });
    assert.ok(at, `level ${level}: part '${part}' can be reached by a tap (presses ${solution(level)}, ` +
      `now level ${await page.evaluate(() => creaselyTest.level())})`);
    await page.touchscreen.tap(at.x, at.y);
  }
  // Waits on the game's own timing are generous: on two busy cores the page may run a few frames
  // a second.
  await page.waitForFunction(() => creaselyTest.ending(), null, { timeout: 30000, polling: 16 });
  return level;
}

