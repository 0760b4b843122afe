// Level links in a phone's browser: a link the game makes opens its level over the game, which
// is won by taps and gives the saved level back; a link the browser itself packs
// (CompressionStream "deflate") opens the same level; a damaged link is refused with its
// reason and the game opens as usual.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { openGame, PHONE, useServedSite, waitUntilReady } from "./harness.mjs";
import { FIXTURE_LINKS, LEVELS_TOOL, SITE } from "./paths.mjs";

const SHEET = `${FIXTURE_LINKS}/sheet8.json`;
// The sheet the in-game editor makes from two cuts (tests/app/level_editor_test.cpp keeps the
// fixture equal to the editor's own output).
const EDITOR_SHEET = `${FIXTURE_LINKS}/editor_two_flaps.json`;

// The fragment of the link the level tool makes, which is the game's own coder.
function gameFragment(sheet = SHEET) {
  const link = execFileSync(LEVELS_TOOL, ["link", sheet], { encoding: "utf8" }).trim();
  return link.slice(link.indexOf("#play="));
}

function presses(sheet = SHEET) {
  return execFileSync(LEVELS_TOOL, ["solve", sheet], { encoding: "utf8" }).split("\n").map((s) => s.trim()).filter(Boolean);
}

async function waitForLinkLevel(page) {
  await page.waitForFunction(() => creaselyTest.text("Level Label") === "Shared level" && creaselyTest.pressPoint("base") !== null,
    null, { timeout: 20000, polling: 50 });
  await waitUntilReady(page);
}

describe("level links", () => {
  const env = useServedSite(SITE);

  for (const [what, sheet] of [["a sheet of 8 parts", SHEET], ["the editor's sheet", EDITOR_SHEET]]) {
    test(`a link made by the game opens its level, and taps win it: ${what}`, async () => {
      const context = await env.browser.newContext(PHONE);
      try {
        const page = await openGame(context, env.server.url + gameFragment(sheet));
        await waitForLinkLevel(page);
        for (const part of presses(sheet)) {
          await waitUntilReady(page);
          const found = await page.waitForFunction((id) => creaselyTest.pressPoint(id), part, { timeout: 5000 }).catch(() => null);
          const at = found && (await found.jsonValue());
          assert.ok(at, `part '${part}' can be reached by a tap`);
          await page.touchscreen.tap(at.x, at.y);
        }
        await page.waitForFunction(() => creaselyTest.ending(), null, { timeout: 30000, polling: 16 });
        // After the end sequence the saved level is back, its progress as it was.
        await page.waitForFunction(() => creaselyTest.text("Level Label") === "Level 1" && creaselyTest.ready(), null,
          { timeout: 30000, polling: 50 });
        assert.equal(await page.evaluate(() => creaselyTest.level()), 1);
        assert.equal(await page.evaluate(() => localStorage.getItem("creasely:CurrentLevel")), "1");
      } finally {
        await context.close();
      }
    });
  }

  test("a link the browser packs with CompressionStream opens the same level", async () => {
    const context = await env.browser.newContext(PHONE);
    try {
      const blank = await context.newPage();
      await blank.goto(env.server.url + "manifest.webmanifest");
      const text = readFileSync(SHEET, "utf8");
      const fragment = await blank.evaluate(async (level) => {
        const stream = new Blob([level]).stream().pipeThrough(new CompressionStream("deflate"));
        const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
        let binary = "";
        for (const b of bytes) binary += String.fromCharCode(b);
        return "#play=" + btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
      }, text);
      await blank.close();
      assert.notEqual(fragment, gameFragment(), "another deflater's bytes");
      const page = await openGame(context, env.server.url + fragment);
      await waitForLinkLevel(page);
      const lines = page.lines.filter((l) => /link: /.test(l));
      assert.deepEqual(lines, [], "the link was read");
    } finally {
      await context.close();
    }
  });

  test("a damaged link is refused with its reason and the game opens on level 1", async () => {
    const context = await env.browser.newContext(PHONE);
    try {
      const fragment = gameFragment();
      const damaged = fragment.slice(0, -12) + (fragment.at(-12) === "A" ? "B" : "A") + fragment.slice(-11);
      const page = await openGame(context, env.server.url + damaged);
      await page.waitForFunction(() => creaselyTest.level() === 1, null, { timeout: 20000, polling: 50 });
      assert.ok(page.lines.some((l) => /link: the level/.test(l)), `the reason is logged: ${page.lines.join("\n")}`);
    } finally {
      await context.close();
    }
  });
});
