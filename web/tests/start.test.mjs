// How the game starts in a phone's browser: on whatever level the player saved (a damaged value
// warned about), with the page's splash handing over to the game's start-up screen without a
// seam, the game scene's first drawn frame already whole, and sound through an AudioWorklet (a
// ScriptProcessor where the browser has none).
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { openGame, PHONE, useServedSite } from "./harness.mjs";
import { SITE } from "./paths.mjs";
import { solution, waitForLevel } from "./play.mjs";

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

  test("the page makes the game's one WebGL context while the program downloads, as the game draws with it", async () => {
    const context = await env.browser.newContext(PHONE);
    try {
      await context.addInitScript(() => {
        window.webglMade = [];
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
          const made = getContext.call(this, kind, ...rest);
          if (/webgl/.test(kind) && made && !window.webglMade.some((m) => m.context === made)) {
            window.webglMade.push({ context: made, at: performance.now(), canvas: this.id });
          }
          return made;
        };
      });
      const page = await openGame(context, env.server.url);
      const made = await page.evaluate(() => ({
        contexts: webglMade.map((m) => ({ canvas: m.canvas, at: m.at, attributes: m.context.getContextAttributes() })),
        main: performance.getEntriesByName("creasely-main")[0].startTime
      }));
      assert.equal(made.contexts.length, 1, JSON.stringify(made.contexts));
      const [only] = made.contexts;
      assert.equal(only.canvas, "canvas");
      assert.ok(only.at < made.main, `the context was made at ${only.at} ms, main ran at ${made.main} ms`);
      const { alpha, depth, stencil, premultipliedAlpha, preserveDrawingBuffer } = only.attributes;
      assert.deepEqual({ alpha, depth, stencil, premultipliedAlpha, preserveDrawingBuffer },
        { alpha: false, depth: false, stencil: true, premultipliedAlpha: false, preserveDrawingBuffer: true });
      assert.deepEqual(page.lines.filter((l) => /WebGL context/.test(l)), []);
    } finally {
      await context.close();
    }
  });

  // A first visit takes the first screen's files in one pack; a pack that fails or holds other
  // bytes costs only time: each of its files then comes on its own, and the game starts as usual.
  // `refetched` tells which packed files (by where their bytes lie in the pack) come on their own.
  const packs = [
    { name: "fails", route: (route) => route.abort(), refetched: () => true },
    {
      name: "holds other bytes in its first half",
      refetched: (offset, total) => offset < total >> 1,
      route: async (route) => {
        const response = await route.fetch();
        const body = Buffer.from(await response.body());
        body.fill(0x55, 0, body.length >> 1);
        await route.fulfill({ response, body });
      }
    }
  ];
  for (const c of packs) {
    test(`a first screen's pack that ${c.name} leaves the files to come one by one`, async () => {
      const context = await env.browser.newContext(PHONE);
      try {
        const asked = [];
        await context.route(/first-screen\.pack/, c.route);
        await context.addInitScript(() => sessionStorage.setItem("loads", String(Number(sessionStorage.getItem("loads")) + 1)));
        context.on("request", (r) => asked.push(new URL(r.url()).pathname));
        const page = await openGame(context, env.server.url);
        await waitForLevel(page, 1);
        const { files, sizes } = await page.evaluate(() => ({ files: creaselySite.pack.files, sizes: creaselySite.sizes }));
        const total = files.reduce((sum, f) => sum + sizes[f], 0);
        const wanted = [];
        files.reduce((offset, f) => {
          if (c.refetched(offset, total)) wanted.push(f);
          return offset + sizes[f];
        }, 0);
        assert.ok(wanted.length > 0);
        assert.deepEqual(files.filter((f) => asked.includes(`/${f}`)), wanted, "the files the pack could not give came on their own");
        assert.equal(await page.evaluate(() => sessionStorage.getItem("loads")), "1", "the page did not reload");
        assert.deepEqual(page.lines.filter((l) => /could not be fetched|cannot be loaded|another version/.test(l)), []);
        assert.equal(page.lines.filter((l) => /pack could not be used/.test(l)).length, c.name === "fails" ? 1 : 0);
      } finally {
        await context.close();
      }
    });
  }

  // The canvas as each frame leaves it (it keeps its pixels until the next), at one pixel per
  // CSS pixel: the first frame the game scene draws, kept for comparing with the screen at rest.
  function watchFrames() {
    window.creaselyShot = () => {
      const gl = document.getElementById("canvas");
      const scale = window.devicePixelRatio || 1;
      const shot = new OffscreenCanvas(Math.round(gl.width / scale), Math.round(gl.height / scale));
      shot.getContext("2d").drawImage(gl, 0, 0, shot.width, shot.height);
      return shot;
    };
    window.creaselyOnFrameDrawn = (frames) => {
      if (window.firstGameFrame || !window.creaselyTest || creaselyTest.level() === 0) return;
      window.firstGameFrame = { frames, shot: creaselyShot(), label: creaselyTest.text("Level Label") };
    };
  }

  test("the game scene's first drawn frame is whole: the saved level's label, the progress bar, the theme and the paper as at rest", async () => {
    const context = await env.browser.newContext(PHONE);
    await context.addInitScript(() => {
      localStorage.setItem("creasely:CurrentLevel", "4");
      localStorage.setItem("creasely:Themes1Status", "2");
      localStorage.setItem("creasely:CurrentThemesIndex", "1");
    });
    await context.addInitScript(watchFrames);
    try {
      const page = await openGame(context, env.server.url);
      await waitForLevel(page, 4);
      await page.waitForFunction(() => Module.creaselyLoop.paused, null, { timeout: 10000, polling: 50 });
      const paper = await page.evaluate((id) => creaselyTest.pressPoint(id), solution(4)[0]);
      assert.ok(paper, "the first part to fold is on screen");
      const found = await page.evaluate(async (paper) => {
        const first = window.firstGameFrame;
        if (!first) return { error: "the game scene drew no frame" };
        const rest = creaselyShot();
        const a = first.shot.getContext("2d").getImageData(0, 0, rest.width, rest.height).data;
        const b = rest.getContext("2d").getImageData(0, 0, rest.width, rest.height).data;
        // Mean difference of the colour channels (0..255) over a box of CSS pixels, and the
        // share of its pixels that differ by more than a trace of anti-aliasing.
        const differ = (x0, y0, x1, y1) => {
          let sum = 0, changed = 0, n = 0;
          for (let y = Math.max(0, Math.round(y0)); y < Math.min(rest.height, Math.round(y1)); y++) {
            for (let x = Math.max(0, Math.round(x0)); x < Math.min(rest.width, Math.round(x1)); x++) {
              const i = 4 * (y * rest.width + x);
              const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
              sum += d;
              if (d > 24) changed++;
              n++;
            }
          }
          return { mean: n ? sum / n : 255, changed: n ? changed / n : 1 };
        };
        const around = (p, w, h) => differ(p.x - w, p.y - h, p.x + w, p.y + h);
        const label = creaselyTest.uiPoint("Level Label"), bar = creaselyTest.uiPoint("Progress Bar");
        if (!label || !bar) return { error: "no level label or progress bar at rest" };
        const encode = async (canvas) => {
          const bytes = new Uint8Array(await (await canvas.convertToBlob()).arrayBuffer());
          let text = "";
          for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
          return btoa(text);
        };
        return {
          label: first.label,
          regions: {
            "the level label": around(label, 80, 16),
            "the progress bar": around(bar, 130, 14),
            "the paper": around(paper, 16, 16),
            "the whole screen": differ(0, 0, rest.width, rest.height)
          },
          pictures: [await encode(first.shot), await encode(rest)]
        };
      }, paper);
      assert.equal(found.error, undefined, found.error);
      assert.equal(found.label, "Level 4", "the first frame names the saved level");
      const wrong = Object.entries(found.regions).filter(([, d]) => d.mean > 6 || d.changed > 0.03);
      if (wrong.length) {
        const [first, rest] = found.pictures.map((b64, i) => {
          const path = join(tmpdir(), `creasely-${i ? "rest" : "first-game"}-frame.png`);
          writeFileSync(path, Buffer.from(b64, "base64"));
          return path;
        });
        assert.fail(`the game scene's first frame differs from the screen at rest in ${wrong.map(([name, d]) =>
          `${name} (mean ${d.mean.toFixed(1)}, ${(100 * d.changed).toFixed(1)}% of pixels)`).join(", ")}: ${first}, ${rest}`);
      }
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
