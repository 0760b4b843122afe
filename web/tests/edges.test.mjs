// The paper's edge lines as a phone's browser shows them, at device pixel ratios 1, 2 and 3 on a
// 360 x 640 screen: a level at rest is read back in physical pixels along every visible edge line
// (the game names the points, creaselyTest.edges()). Across the line, its cover (by shade, from
// its paper's to its own) sums to at least 1.5 pixels at every point; every line shows along its
// whole length, slanted ones with in-between shades on their sides (antialiased); and where the
// background lies beyond, the paper's edge reads against it by at least 3:1, on every theme.
// Points beside a dark part of the printed picture, whose shade is too near the line's to tell
// its cover by, are left out of the width and length figures (counted in the log line).
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { openGame, useServedSite } from "./harness.mjs";
import { SITE } from "./paths.mjs";
import { waitForLevel } from "./play.mjs";

const RATIOS = [1, 2, 3];
// Levels whose sheets are drawn small at this size, each on the lightest and the darkest
// theme; one of them on every theme.
const CASES = [
  ...[0, 1, 2, 3, 4, 5].map((theme) => ({ level: 135, theme })),
  { level: 41, theme: 0 }, { level: 41, theme: 5 },
  { level: 171, theme: 0 }, { level: 171, theme: 5 }
];

// Measures the frame inside the page: the screenshot (physical pixels) decoded by the browser,
// read at the game's edge points (canvas pixels, mapped onto the screenshot).
function measureInPage({ png, samples, dpr }) {
  return (async () => {
    const image = new Image();
    image.src = "data:image/png;base64," + png;
    await image.decode();
    const g = new OffscreenCanvas(image.width, image.height).getContext("2d", { willReadFrequently: true });
    g.drawImage(image, 0, 0);
    const pixels = g.getImageData(0, 0, image.width, image.height).data;
    const canvas = document.querySelector("#canvas");
    const box = canvas.getBoundingClientRect();
    const scale = (box.width * dpr) / canvas.width;
    const at = (x, y) => {
      const px = Math.floor(box.left * dpr + x * scale), py = Math.floor(box.top * dpr + y * scale);
      if (px < 0 || py < 0 || px >= image.width || py >= image.height) return null;
      const i = (py * image.width + px) * 4;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    };
    const channel = (v) => { const s = v / 255; return s <= 0.04045 ? s / 12.92 : Math.pow((s + 0.055) / 1.055, 2.4); };
    const luminance = (c) => 0.2126 * channel(c[0]) + 0.7152 * channel(c[1]) + 0.0722 * channel(c[2]);
    const contrast = (a, b) => { const x = luminance(a), y = luminance(b); return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05); };

    // The line's colour: the median of the pixels on the lines' middles (one colour per level).
    const middles = samples.map((s) => at(s.x, s.y)).filter(Boolean).map(luminance).sort((a, b) => a - b);
    const lineLuminance = middles[Math.floor(middles.length / 2)];
    const lines = new Map();  // line -> { points, drawn, soft }
    const figures = { points: 0, untold: 0, narrowest: Infinity, thinPoints: 0, besideBackground: 0, readable: 0, least: Infinity, worst: null };
    for (const s of samples) {
      const point = (d) => at(s.x + s.inX * d, s.y + s.inY * d);  // d pixels from the middle, inward
      const paper = point(s.width / 2 + 3), middle = point(0);
      if (!paper || !middle) continue;
      // The paper's own shade beside the line: the lightest of a few pixels along it, which a
      // dash crossing the line or a stroke of hatching does not darken.
      let paperLuminance = luminance(paper);
      for (const j of [-4, -2, 2, 4]) {
        const c = at(s.x + s.inX * (s.width / 2 + 3) - s.inY * j, s.y + s.inY * (s.width / 2 + 3) + s.inX * j);
        if (c) paperLuminance = Math.max(paperLuminance, luminance(c));
      }
      // Beside a dark part of the printed picture the line's cover cannot be told by shade.
      const toldApart = (paperLuminance + 0.05) / (lineLuminance + 0.05) >= 3;
      // How much of the line a pixel shows, 0 (paper) to 1 (line), by luminance.
      const cover = (c) => Math.min(1, Math.max(0, (paperLuminance - luminance(c)) / (paperLuminance - lineLuminance)));
      // Its width: the line's cover summed across it, from inside its rim of paper to past its
      // inner side.
      let width = 0, soft = false;
      for (let d = -(s.width / 2 + 1.5); d <= s.width / 2 + 2.5; d += 0.25) {
        const c = point(d);
        if (!c) continue;
        const k = cover(c);
        width += 0.25 * k;
        if (k > 0.1 && k < 0.9) soft = true;
      }
      // A line along a pixel row or column may sit on pixel bounds and rightly show no
      // in-between shades; a slanted one shows them only when antialiased.
      const slanted = Math.min(Math.abs(s.inX), Math.abs(s.inY)) > 0.1;
      const line = lines.get(s.line) || { points: 0, told: 0, drawn: 0, slanted: 0, soft: 0 };
      lines.set(s.line, line);
      ++line.points;
      ++figures.points;
      if (toldApart) {
        line.drawn += cover(middle) >= 0.5 ? 1 : 0;
        line.slanted += slanted ? 1 : 0;
        line.soft += slanted && soft ? 1 : 0;
        if (width < figures.narrowest) figures.thinAt = { x: s.x, y: s.y, line: s.line, inX: s.inX, inY: s.inY, w: s.width };
        figures.narrowest = Math.min(figures.narrowest, width);
        figures.thinPoints += width < 1.5 ? 1 : 0;
        ++line.told;
      } else {
        ++figures.untold;
      }
      if (!s.background) continue;
      const background = point(-(s.width / 2 + 4));
      if (!background) continue;
      ++figures.besideBackground;
      // The paper reads by its edge: the line, its rim or the paper beside it.
      let c = Math.max(contrast(middle, background), contrast(paper, background));
      for (let o = 0; o <= 2.5; o += 0.5) {
        const rim = point(-(s.width / 2 + o));
        if (rim) c = Math.max(c, contrast(rim, background));
      }
      if (c < figures.least) figures.worst = { x: s.x, y: s.y, contrast: c };
      figures.least = Math.min(figures.least, c);
      figures.readable += c >= 3 ? 1 : 0;
    }
    const shares = [...lines.values()].filter((l) => l.told >= 5);
    figures.lines = shares.length;
    figures.leastDrawn = Math.min(...shares.map((l) => l.drawn / l.told));
    const slanted = shares.filter((l) => l.slanted >= 5);
    figures.slantedLines = slanted.length;
    figures.leastSoft = Math.min(...slanted.map((l) => l.soft / l.slanted));
    figures.softPoints = slanted.reduce((n, l) => n + l.soft, 0) / slanted.reduce((n, l) => n + l.slanted, 0);
    return figures;
  })();
}

describe("the paper's edges at every device pixel ratio", () => {
  const env = useServedSite(SITE);

  for (const dpr of RATIOS) {
    for (const c of CASES) {
      test(`ratio ${dpr}, level ${c.level}, theme ${c.theme}: every edge line is drawn, 1.5 pixels wide, soft, and reads against the background`, async () => {
        const context = await env.browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: dpr, hasTouch: true, isMobile: true });
        await context.addInitScript(({ level, theme }) => {
          if (!sessionStorage.getItem("seeded")) {
            localStorage.setItem("creasely:CurrentLevel", String(level));
            localStorage.setItem("creasely:CurrentThemesIndex", String(theme));
            localStorage.setItem(`creasely:Themes${theme}Status`, "2");
            sessionStorage.setItem("seeded", "1");
          }
        }, c);
        try {
          const page = await openGame(context, env.server.url);
          await waitForLevel(page, c.level);
          // At rest: the camera has placed the level and the points stay where they are.
          let samples = await page.evaluate(() => creaselyTest.edges());
          for (let i = 0; i < 50; ++i) {
            await page.waitForTimeout(100);
            const again = await page.evaluate(() => creaselyTest.edges());
            const same = again.length === samples.length && again.every((s, k) => s.x === samples[k].x && s.y === samples[k].y);
            samples = again;
            if (same) break;
          }
          assert.ok(samples.length > 50, `edge points to look at: ${samples.length}`);
          const png = (await page.screenshot({ scale: "device" })).toString("base64");
          const f = await page.evaluate(measureInPage, { png, samples, dpr });
          console.log(`ratio ${dpr} level ${c.level} theme ${c.theme}: ${f.points} points on ${f.lines} lines, ` +
            `narrowest ${f.narrowest.toFixed(2)} px, least drawn share ${(100 * f.leastDrawn).toFixed(1)} %, ` +
            `soft at ${(100 * f.softPoints).toFixed(1)} % of the points of ${f.slantedLines} slanted lines (least line ${(100 * f.leastSoft).toFixed(1)} %), ` +
            `${f.untold} points beside dark print, ` +
            `beside the background ${f.besideBackground}, at 3:1 ${f.readable}, least ${f.least.toFixed(2)}:1`);
          assert.ok(f.points > 50 && f.lines > 3, `points measured: ${f.points} on ${f.lines} lines`);
          assert.equal(f.thinPoints, 0, `points where the line is under 1.5 physical pixels wide: narrowest ${f.narrowest} at ${JSON.stringify(f.thinAt)}`);
          assert.ok(f.leastDrawn >= 0.98, `every line drawn along its length: least share ${f.leastDrawn}`);
          // An aliased line shows no in-between shades; an antialiased one at most points, fewer
          // where it runs close to a pixel row and its soft side keeps near pixel bounds.
          assert.ok(f.slantedLines > 0, "slanted lines to look at");
          assert.ok(f.softPoints >= 0.8 && f.leastSoft >= 0.5,
            `the lines' sides antialiased: at ${f.softPoints} of the points, ${f.leastSoft} on the least line`);
          assert.ok(f.besideBackground > 0, "points beside the background");
          assert.equal(f.readable, f.besideBackground, `the paper's edge under 3:1 at ${JSON.stringify(f.worst)}`);
        } finally {
          await context.close();
        }
      });
    }
  }
});
