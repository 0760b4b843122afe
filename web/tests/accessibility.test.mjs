// The page a screen reader can use, read from Chromium's accessibility tree: every control of
// the canvas mirrored as a named button in the browser's language, the mirrored buttons doing
// what the canvas controls do, and the live region announcing the level, each fold, the win
// and each popup's text.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { openGame, PHONE, useServedSite, waitUntilReady } from "./harness.mjs";
import { LEVELS_TOOL, SHIPPED_LEVELS, SITE } from "./paths.mjs";

// Every button of Chromium's accessibility tree (as a screen reader gets it), with its name.
async function buttons(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
    return nodes.filter((n) => !n.ignored && n.role && n.role.value === "button").map((n) => (n.name ? n.name.value : ""));
  } finally {
    await cdp.detach();
  }
}

const said = (page) => page.evaluate(() => (Module.creaselyA11y ? Module.creaselyA11y.said.slice() : []));

async function waitForSaid(page, text) {
  await page.waitForFunction((t) => Module.creaselyA11y && Module.creaselyA11y.said.some((s) => s.includes(t)), text,
    { timeout: 15000, polling: 50 });
}

describe("a page a screen reader can use", () => {
  const env = useServedSite(SITE);

  test("in the browser's language: named controls, announcements, and buttons that act", async () => {
    const context = await env.browser.newContext({ ...PHONE, locale: "fr-FR" });
    try {
      const page = await openGame(context, env.server.url);
      await page.waitForFunction(() => creaselyTest.level() === 1 && creaselyTest.ready(), null, { timeout: 20000 });
      await waitUntilReady(page);
      await waitForSaid(page, "Niveau 1");
      assert.equal(await page.evaluate(() => document.documentElement.lang), "fr");

      const names = await buttons(page);
      assert.ok(names.length >= 8, `the game screen's controls are mirrored: ${names}`);
      for (const name of names) assert.ok(name.trim().length > 0, `every control is named: ${JSON.stringify(names)}`);
      for (const wanted of ["Effets sonores", "Musique", "Vibrations", "Indice", "Passer", "Réglages", "Boutique"]) {
        assert.ok(names.includes(wanted), `"${wanted}" is among ${JSON.stringify(names)}`);
      }

      // Level 1 by taps on the paper: each fold and the win are announced, then the next level.
      const presses = execFileSync(LEVELS_TOOL, ["solve", `${SHIPPED_LEVELS}/lv1.json`], { encoding: "utf8" })
        .split("\n").map((s) => s.trim()).filter(Boolean);
      for (const part of presses) {
        await waitUntilReady(page);
        const at = await (await page.waitForFunction((id) => creaselyTest.pressPoint(id), part, { timeout: 5000 })).jsonValue();
        await page.touchscreen.tap(at.x, at.y);
      }
      await waitForSaid(page, "Réussi");
      await waitForSaid(page, "Niveau 2");
      const lines = await said(page);
      assert.ok(lines.filter((l) => l === "Plié").length >= 1, `each fold is announced: ${JSON.stringify(lines)}`);

      // The mirrored skip button opens the skip popup, which is announced; under its backdrop
      // the game screen's controls are out of reach, and its own are there.
      await page.waitForFunction(() => creaselyTest.level() === 2 && creaselyTest.ready(), null, { timeout: 20000 });
      // A screen reader activates the button itself (it takes no pointer input).
      await page.getByRole("button", { name: "Passer", exact: true }).dispatchEvent("click");
      await waitForSaid(page, "Passer ce niveau");
      await page.waitForFunction(() => document.querySelectorAll("#creasely-a11y button").length <= 3, null, { timeout: 5000 });
      const inPopup = await buttons(page);
      assert.ok(inPopup.includes("Fermer") && !inPopup.includes("Boutique"), `the popup's controls only: ${inPopup}`);
      await page.getByRole("button", { name: "Fermer" }).dispatchEvent("click");
      await page.waitForFunction(() => [...document.querySelectorAll("#creasely-a11y button")]
        .some((b) => b.getAttribute("aria-label") === "Boutique"), null, { timeout: 5000 });
      assert.equal(await page.evaluate(() => creaselyTest.level()), 2, "closing skipped nothing");
    } finally {
      await context.close();
    }
  });
});
