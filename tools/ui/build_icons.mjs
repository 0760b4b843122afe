// Rasterises the interface icons named in icons.txt from Material Symbols (npm
// @material-symbols/svg-400, rounded style, Apache-2.0) into content/ui/icons/<name>.png: 128 x 128,
// a white glyph on transparent, reduced with pngquant. Run after `npm ci` in this folder; the
// PNGs are committed, so neither the build nor the game needs the network.
//
//   cd tools/ui && npm ci && node build_icons.mjs
import { mkdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { rasterise, svgDoc } from "./raster.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const outDir = join(here, "..", "..", "content", "ui", "icons");
const setDir = join(here, "node_modules", "@material-symbols", "svg-400", "rounded");
const size = 128;

const entries = readFileSync(join(here, "icons.txt"), "utf8")
  .split("\n")
  .map((line) => line.trim())
  .filter((line) => line && !line.startsWith("#"))
  .map((line) => line.split(/\s+/));

// The set's files are one <svg viewBox="0 -960 960 960"> holding paths with no fill of their
// own: the paths go inside our element, whose white fill they inherit.
function glyphBody(file) {
  const text = readFileSync(join(setDir, `${file}.svg`), "utf8");
  const match = text.match(/^<svg[^>]*viewBox="([^"]+)"[^>]*>([\s\S]*)<\/svg>\s*$/);
  if (!match) throw new Error(`unexpected SVG shape in ${file}.svg`);
  return { viewBox: match[1], body: match[2] };
}

mkdirSync(outDir, { recursive: true });
for (const [name, file, thicken] of entries) {
  if (!file) throw new Error(`icons.txt: '${name}' names no source file`);
  const { viewBox, body } = glyphBody(file);
  const stroke = thicken ? ` stroke="#ffffff" stroke-width="${Number(thicken)}" stroke-linejoin="round"` : "";
  const svg = svgDoc(size, size, `<g fill="#ffffff"${stroke}>${body}</g>`, viewBox);
  rasterise(svg, size, size, join(outDir, `${name}.png`), { colours: 64 });
}
console.log(`${entries.length} icons written to ${outDir}`);
