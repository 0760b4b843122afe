// Shared by the interface and theme builders: an SVG string becomes a committed PNG through
// rsvg-convert (Debian librsvg2-bin), optionally reduced to a palette with pngquant (Debian
// pngquant). Both are authoring-time tools; the game reads only the PNGs.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const scratch = mkdtempSync(join(tmpdir(), "creasely-ui-"));
process.on("exit", () => rmSync(scratch, { recursive: true, force: true }));
let serial = 0;

// Renders `svg` at exactly width x height into `out`. `colours` > 0 quantises to that many
// palette entries (pngquant keeps straight alpha); 0 keeps the full RGBA output.
export function rasterise(svg, width, height, out, { colours = 256, quality = "70-100" } = {}) {
  const base = join(scratch, `art${serial++}`);
  writeFileSync(`${base}.svg`, svg);
  execFileSync("rsvg-convert", ["-w", String(width), "-h", String(height), "-o", `${base}.png`, `${base}.svg`]);
  if (colours > 0) {
    execFileSync("pngquant", ["--speed", "1", "--strip", "--force", "--quality", quality, String(colours),
      "--output", out, `${base}.png`]);
  } else {
    execFileSync("cp", [`${base}.png`, out]);
  }
}

// An <svg> element of the given pixel size around `body`.
export function svgDoc(width, height, body, viewBox = `0 0 ${width} ${height}`) {
  return `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" ` +
    `width="${width}" height="${height}" viewBox="${viewBox}">${body}</svg>`;
}

// A small deterministic generator (mulberry32) so every build draws the same shapes.
export function seededRandom(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
