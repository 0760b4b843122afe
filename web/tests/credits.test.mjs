// The credits on the web page: the settings popup's Credits button opens the game's credits popup, which names the
// works of the shipped list, and the licence texts it points at are served under licences/; the
// screen reader's mirror reaches the credits and the level editor the same way, in the page's language.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { openGame, PHONE, useServedSite, waitUntilReady } from "./harness.mjs";
import { SITE } from "./paths.mjs";

describe("credits", () => {
  const env = useServedSite(SITE);

  test("the settings open the credits, and every licence text it names is on the site", async () => {
    const context = await env.browser.newContext(PHONE);
    try {
      const page = await openGame(context, env.server.url);
      await page.waitForFunction(() => creaselyTest.level() === 1 && creaselyTest.ready(), null, { timeout: 20000 });
      await waitUntilReady(page);
      assert.equal(await page.evaluate(() => creaselyTest.active("Popup Credits")), false, "closed at the start");
      const gear = await page.evaluate(() => creaselyTest.uiPoint("Settings Button"));
      assert.ok(gear, "the settings button is on screen");
      await page.touchscreen.tap(gear.x, gear.y);
      await page.waitForFunction(() => creaselyTest.active("Popup Settings"), null, { timeout: 5000 });
      const at = await page.evaluate(() => creaselyTest.uiPoint("Credits Button"));
      assert.ok(at, "the settings popup shows the credits button");
      await page.touchscreen.tap(at.x, at.y);
      await page.waitForFunction(() => creaselyTest.active("Popup Credits"), null, { timeout: 5000 });

      const list = await (await page.request.get(`${env.server.url}content/credits/credits.json`)).json();
      for (const c of list.components) {
        const line = await page.evaluate((n) => creaselyTest.text(n), `Credit ${c.id}`);
        assert.ok(line && line.startsWith(c.name.split(" (")[0]), `the popup names ${c.id}: ${line}`);
      }
      const files = new Set(["LICENSE", "NOTICE", ...list.components.map((c) => c.licenceFile.split("/").pop())]);
      for (const file of files) {
        const response = await page.request.get(`${env.server.url}licences/${file}`);
        assert.equal(response.status(), 200, `licences/${file}`);
        assert.ok((await response.text()).length > 100, `licences/${file} holds a licence text`);
      }
      assert.deepEqual(page.lines.filter((l) => /credits:/.test(l)), [], "the list was read without a warning");
    } finally {
      await context.close();
    }
  });

  test("through the screen reader's mirror, the settings lead to the credits and to the editor", async () => {
    const context = await env.browser.newContext({ ...PHONE, locale: "de-DE" });
    try {
      const page = await openGame(context, env.server.url);
      await page.waitForFunction(() => creaselyTest.level() === 1 && creaselyTest.ready(), null, { timeout: 20000 });
      await waitUntilReady(page);
      const press = async (name) => {
        const button = page.getByRole("button", { name, exact: true });
        await button.waitFor({ timeout: 5000 });
        await button.dispatchEvent("click");
      };
      await press("Einstellungen");
      await page.waitForFunction(() => creaselyTest.active("Popup Settings"), null, { timeout: 5000 });
      await press("Credits");
      await page.waitForFunction(() => creaselyTest.active("Popup Credits"), null, { timeout: 5000 });
      assert.equal(await page.evaluate(() => creaselyTest.active("Popup Settings")), false, "the settings made way");
      await page.waitForFunction(() => Module.creaselyA11y && Module.creaselyA11y.said.some((s) => s.includes("freie Software")),
        null, { timeout: 5000 });
      await press("Schließen");
      await press("Einstellungen");
      await press("Level bauen");
      await page.waitForFunction(() => creaselyTest.active("Editor Canvas"), null, { timeout: 10000 });
    } finally {
      await context.close();
    }
  });
});
