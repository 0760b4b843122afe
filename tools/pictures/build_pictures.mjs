// Rasterises every picture named in pictures.txt from the Noto emoji set (npm @iconify-json/noto,
// Apache-2.0) into content/pictures/<name>.png with rsvg-convert (Debian librsvg2-bin), then
// reduced to a 256-colour palette with pngquant (Debian pngquant). Run once after `npm install`
// in this folder; the PNGs are committed, so neither the build nor the game ever needs the
// network.
//
// Each PNG is the picture printed on the paper it is folded from: 1024 x 1024, opaque, the
// emoji's 128-unit box in the middle with a margin of 15% of the box on every side in the
// printed paper's colour, so the faces and the level's "Image" can map any point of the solved
// sheet into one texture (texture clamping repeats the paper beyond it). Two swatches the
// faces draw from sit in the margin, away from every picture: the paper itself at texel
// (512, 2) and the paper's edge colour in texels 2..12 of the top-left corner. At 1024 texels
// the box has 788, enough for 192 texels per world unit (a 1080-pixel-wide phone screen) up to
// a 4.1-unit picture. tools/lib/picture_texture.h names the same places.
//
//   cd tools/pictures && npm install && node build_pictures.mjs
import { execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const outDir = join(here, "..", "..", "content", "pictures");
const size = 1024;
const margin = 0.15;                 // of the 128-unit box, on each side
const paper = "#fbf7ee";             // the printed side of every sheet
const edge = "#4a4038";              // the paper's edge, drawn from the corner swatch

const iconSet = JSON.parse(readFileSync(join(here, "node_modules", "@iconify-json", "noto", "icons.json"), "utf8"));
const names = readFileSync(join(here, "pictures.txt"), "utf8")
  .split("\n")
  .map((line) => line.trim())
  .filter((line) => line && !line.startsWith("#"));

function iconBody(name) {
  if (iconSet.icons[name]) return iconSet.icons[name].body;
  const alias = iconSet.aliases && iconSet.aliases[name];
  if (alias && iconSet.icons[alias.parent]) return iconSet.icons[alias.parent].body;
  throw new Error(`no icon named '${name}' in @iconify-json/noto`);
}

mkdirSync(outDir, { recursive: true });
const scratch = mkdtempSync(join(tmpdir(), "creasely-pictures-"));
try {
  for (const name of names) {
    const w = iconSet.width || 128, h = iconSet.height || 128;
    const m = w * margin, span = w + 2 * m, texel = span / size;
    const svg =
      `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="${-m} ${-m} ${span} ${span}">` +
      `<rect x="${-m}" y="${-m}" width="${span}" height="${span}" fill="${paper}"/>` +
      `<rect x="${-m + 2 * texel}" y="${-m + 2 * texel}" width="${10 * texel}" height="${10 * texel}" fill="${edge}"/>` +
      `${iconBody(name)}</svg>`;
    const svgPath = join(scratch, `${name}.svg`);
    writeFileSync(svgPath, svg);
    const raw = join(scratch, `${name}.png`);
    execFileSync("rsvg-convert", ["-w", String(size), "-h", String(size), "-o", raw, svgPath]);
    // A 256-colour palette keeps the whole set within its size budget (Debian pngquant).
    execFileSync("pngquant", ["--speed", "1", "--strip", "--force", "--output", join(outDir, `${name}.png`), raw]);
  }
  // The generator takes the pictures in this order, one a level.
  writeFileSync(join(outDir, "index.txt"), names.join("\n") + "\n");
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
console.log(`${names.length} pictures written to ${outDir}`);
