// What the page shows, the WebGL canvas and any patch laid over it for a small changed region,
// against a whole frame of the same picture: with music playing the spectrum indicator's steps
// are drawn into the patch, so a region left out, a patch placed off its pixels or a picture
// that arrived after it was first drawn would show here. The game's frames are held while the
// page is shot, then the list shown last is drawn whole into the canvas (the patch hidden) and
// shot again; the two must match. States: level 7 at rest with the bars stepping, the track
// offer opening after level 7 and at rest over it, the offer closing and the level after it.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { openGame, useServedSite, PHONE } from "./harness.mjs";
import { SITE } from "./paths.mjs";
import { waitForLevel, winLevel } from "./play.mjs";

// A channel may differ by this much. Beyond it, a pixel of what the page shows still matches when
// one of the whole frame's pixels next to it (3 x 3) is within the tolerance: the canvas is
// multisampled and the patch's target is not, so an edge that falls inside a pixel may land a
// pixel over in the patch. A region left out, or drawn a pixel further, differs by more.
const CHANNEL_TOLERANCE = 24;

const twoFrames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));

// Counts the pixels of screenshot `a` that match no pixel of `b` at or next to the same place
// (PNGs, decoded by the page itself); with the box around them (screenshot pixels), and how
// many matched only a neighbour (edges rounded differently).
function compareInPage({ a, b, tolerance }) {
  return (async () => {
    const decode = async (png) => {
      const image = new Image();
      image.src = "data:image/png;base64," + png;
      await image.decode();
      const g = new OffscreenCanvas(image.width, image.height).getContext("2d", { willReadFrequently: true });
      g.drawImage(image, 0, 0);
      return g.getImageData(0, 0, image.width, image.height);
    };
    const [x, y] = [await decode(a), await decode(b)];
    if (x.width !== y.width || x.height !== y.height) return { differing: -1 };
    const close = (i, j) => Math.abs(x.data[i] - y.data[j]) <= tolerance &&
      Math.abs(x.data[i + 1] - y.data[j + 1]) <= tolerance && Math.abs(x.data[i + 2] - y.data[j + 2]) <= tolerance;
    let differing = 0, edges = 0, left = x.width, top = x.height, right = -1, bottom = -1;
    for (let py = 0; py < x.height; py++) {
      for (let px = 0; px < x.width; px++) {
        const i = (py * x.width + px) * 4;
        if (close(i, i)) continue;
        let nearby = false;
        for (let dy = -1; dy <= 1 && !nearby; dy++) {
          for (let dx = -1; dx <= 1 && !nearby; dx++) {
            const qx = px + dx, qy = py + dy;
            if (qx >= 0 && qy >= 0 && qx < x.width && qy < x.height) nearby = close(i, (qy * x.width + qx) * 4);
          }
        }
        if (nearby) {
          edges++;
          continue;
        }
        differing++;
        left = Math.min(left, px); right = Math.max(right, px); top = Math.min(top, py); bottom = Math.max(bottom, py);
      }
    }
    return { differing, edges, box: differing ? { left, top, right, bottom } : null, width: x.width, height: x.height };
  })();
}

// Holds the frames, shoots what the page shows, draws the same list whole, shoots again and
// compares; whether a patch was up when the page was shot.
async function shownAgainstWhole(page) {
  await page.evaluate(() => Module.creaselyShown.hold(true));
  await page.waitForFunction(() => !Module.creaselyShown.reading(), null, { timeout: 5000, polling: 16 });
  await page.evaluate(twoFrames);
  const patch = await page.evaluate(() => Module.creaselyShown.patchShown());
  const shown = (await page.screenshot({ scale: "device" })).toString("base64");
  await page.evaluate(() => Module.creaselyShown.drawWhole());
  await page.evaluate(twoFrames);
  const whole = (await page.screenshot({ scale: "device" })).toString("base64");
  await page.evaluate(() => Module.creaselyShown.hold(false));
  const result = await page.evaluate(compareInPage, { a: shown, b: whole, tolerance: CHANNEL_TOLERANCE });
  return { patch, ...result };
}

// Every file asked for has arrived, and a frame has run since: a picture that was on its way
// was drawn as a transparent stand-in, and is drawn in the frame after it arrived.
async function settled(page) {
  await page.waitForFunction(() => Module.creaselyContent.pending.size === 0, null, { timeout: 15000, polling: 16 });
  await page.evaluate(twoFrames);
}

// Until the bars have been drawn into a patch (music is playing and they step), then compares.
async function checkWithPatch(page, state) {
  await settled(page);
  await page.waitForFunction(() => Module.creaselyShown.patchShown(), null, { timeout: 15000, polling: 16 });
  const result = await shownAgainstWhole(page);
  assert.equal(result.differing, 0, `${state}: the page shows what a whole frame shows (${JSON.stringify(result)})`);
  return result;
}

async function checkAsShown(page, state) {
  await settled(page);
  const result = await shownAgainstWhole(page);
  assert.equal(result.differing, 0, `${state}: the page shows what a whole frame shows (${JSON.stringify(result)})`);
  return result;
}

describe("what the page shows is a whole frame's picture", () => {
  const env = useServedSite(SITE);

  test("level 7 with music playing, the track offer opening, at rest and closing, and level 8", async () => {
    const context = await env.browser.newContext(PHONE);
    await context.addInitScript(() => {
      if (!sessionStorage.getItem("seeded")) {
        localStorage.setItem("creasely:CurrentLevel", "7");
        sessionStorage.setItem("seeded", "1");
      }
    });
    try {
      const page = await openGame(context, env.server.url);
      await waitForLevel(page, 7);
      await page.touchscreen.tap(195, 12);  // a first touch starts the audio, away from the paper
      await page.waitForFunction(() => Module.creaselyAudio.blocksMixed > 10, null, { timeout: 15000 });
      await checkWithPatch(page, "level 7, music playing");

      await winLevel(page);
      await page.waitForFunction(() => creaselyTest.active("New Music Panel"), null, { timeout: 30000, polling: 16 });
      await checkAsShown(page, "the offer opening");
      await page.waitForTimeout(1500);  // its opening tween is over
      await checkWithPatch(page, "the offer at rest");

      const cancel = await page.evaluate(() => creaselyTest.uiPoint("Cancel"));
      assert.ok(cancel, "the offer's Cancel is on screen");
      await page.touchscreen.tap(cancel.x, cancel.y);
      await page.waitForTimeout(100);
      await checkAsShown(page, "the offer closing");
      await page.waitForFunction(() => !creaselyTest.active("New Music Panel"), null, { timeout: 10000 });
      await waitForLevel(page, 8);
      await checkWithPatch(page, "level 8 after the offer");
    } finally {
      await context.close();
    }
  });
});
