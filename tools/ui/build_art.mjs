// Draws the interface art as SVG and rasterises it with rsvg-convert into content/ui/: the white
// shapes the interface tints (panel, button, circle, dot, card, card_selected), the lock badge,
// the soft shadow under a finished picture, the title art and the app icons. The title is set in
// DejaVu Sans Bold (Debian fonts-dejavu-core, the game's own type) through fontconfig.
//
//   cd tools/ui && npm ci && node build_art.mjs
import { mkdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { appIconSvg } from "./app_icon.mjs";
import { rasterise, svgDoc } from "./raster.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const outDir = join(here, "..", "..", "content", "ui");
const out = (name) => join(outDir, name);
mkdirSync(outDir, { recursive: true });

const white = "#ffffff";
const roundRect = (x, y, w, h, r, attrs) => `<rect x="${x}" y="${y}" width="${w}" height="${h}" rx="${r}" ry="${r}" ${attrs}/>`;

// The white shapes stay at full alpha inside and anti-aliased at the edge; they keep every
// colour rsvg-convert gives them (few enough) instead of a palette, so tinting stays exact.
const shapes = [
  ["panel.png", 256, 256, roundRect(0, 0, 256, 256, 48, `fill="${white}"`)],
  // Pills at three proportions, so a pill of any width is drawn from the one nearest its own
  // and its ends stay round (ui_kit.cpp picks it).
  ["button_short.png", 320, 160, roundRect(0, 0, 320, 160, 80, `fill="${white}"`)],
  ["button.png", 512, 160, roundRect(0, 0, 512, 160, 80, `fill="${white}"`)],
  ["button_long.png", 800, 160, roundRect(0, 0, 800, 160, 80, `fill="${white}"`)],
  ["circle.png", 256, 256, `<circle cx="128" cy="128" r="128" fill="${white}"/>`],
  // Quarter discs for the corners of a rounded rectangle (ui_kit.cpp's RoundedRect), each filling
  // its square out to the corner it rounds.
  ["corner_top_left.png", 64, 64, `<circle cx="64" cy="64" r="64" fill="${white}"/>`],
  ["corner_top_right.png", 64, 64, `<circle cx="0" cy="64" r="64" fill="${white}"/>`],
  ["corner_bottom_left.png", 64, 64, `<circle cx="64" cy="0" r="64" fill="${white}"/>`],
  ["corner_bottom_right.png", 64, 64, `<circle cx="0" cy="0" r="64" fill="${white}"/>`],
  ["dot.png", 64, 64, `<circle cx="32" cy="32" r="32" fill="${white}"/>`],
  ["card.png", 320, 420, roundRect(0, 0, 320, 420, 40, `fill="${white}"`)],
  // The ring sits on the card's outline, 12 px wide, its inner edge following the card's corner.
  ["card_selected.png", 320, 420, roundRect(6, 6, 308, 408, 34, `fill="none" stroke="${white}" stroke-width="12"`)],
];
for (const [name, w, h, body] of shapes) rasterise(svgDoc(w, h, body), w, h, out(name), { colours: 0 });

// The lock badge: a dark disc with a thin light rim and the lock glyph of the icon set, drawn
// in its own colours so it reads on any card or tint.
function lockBadge() {
  const glyph = readFileSync(join(here, "node_modules", "@material-symbols", "svg-400", "rounded", "lock-fill.svg"), "utf8")
    .match(/<svg[^>]*>([\s\S]*)<\/svg>/)[1];
  const body =
    `<circle cx="64" cy="64" r="62" fill="#3d3a45" fill-opacity="0.92"/>` +
    `<circle cx="64" cy="64" r="59" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="4"/>` +
    `<svg x="28" y="26" width="72" height="72" viewBox="0 -960 960 960"><g fill="#ffffff">${glyph}</g></svg>`;
  rasterise(svgDoc(128, 128, body), 128, 128, out("lock_badge.png"), { colours: 128 });
}
lockBadge();

// The gray shadow under a finished picture: a soft round blob that fades to nothing at its edge.
{
  const body =
    `<defs><radialGradient id="g" cx="50%" cy="50%" r="50%">` +
    `<stop offset="0" stop-color="#404040" stop-opacity="0.55"/>` +
    `<stop offset="0.45" stop-color="#404040" stop-opacity="0.42"/>` +
    `<stop offset="0.8" stop-color="#404040" stop-opacity="0.12"/>` +
    `<stop offset="1" stop-color="#404040" stop-opacity="0"/></radialGradient></defs>` +
    `<rect width="256" height="256" fill="url(#g)"/>`;
  rasterise(svgDoc(256, 256, body), 256, 256, out("shadow.png"), { colours: 0 });
}

// The title: "Creasely" as letters of coloured paper, each folded along one crease so its lower
// part turns a shade darker, over a soft shadow. 900 x 300, transparent around the word.
function splashLogo() {
  const W = 900, H = 300;
  const letters = "Creasely".split("");
  const colours = ["#f2765d", "#f59a4a", "#f2c14e", "#8cc47a", "#4fb3a9", "#5b9bd5", "#8e7cc3", "#e57fa6"];
  const font = `font-family="DejaVu Sans" font-weight="bold" font-size="164"`;
  const spans = letters.map((ch, i) => `<tspan fill="${colours[i]}">${ch}</tspan>`).join("");
  const text = (attrs, content) => `<text x="${W / 2}" y="200" text-anchor="middle" ${font} ${attrs}>${content}</text>`;
  // The crease runs across the whole word, tilted a little; below it the paper is in shade.
  const crease = `M0 160 L${W} 140`;
  const body =
    `<defs>` +
    `<filter id="soft" x="-10%" y="-10%" width="120%" height="140%"><feGaussianBlur stdDeviation="7"/></filter>` +
    `<clipPath id="word">${text("", letters.join(""))}</clipPath>` +
    `</defs>` +
    `<g filter="url(#soft)" opacity="0.28" transform="translate(0 10)">${text(`fill="#2b2530"`, letters.join(""))}</g>` +
    text(`stroke="#ffffff" stroke-width="14" stroke-linejoin="round"`, letters.join("")) +
    text("", spans) +
    `<g clip-path="url(#word)">` +
    `<path d="${crease} L${W} ${H} L0 ${H} Z" fill="#3a2a35" fill-opacity="0.16"/>` +
    `<path d="${crease}" stroke="#ffffff" stroke-opacity="0.55" stroke-width="3" fill="none"/>` +
    `<path d="M0 90 L${W} 72 L${W} 0 L0 0 Z" fill="#ffffff" fill-opacity="0.14"/>` +
    `</g>`;
  rasterise(svgDoc(W, H, body), W, H, out("splash_logo.png"), { colours: 256 });
}
splashLogo();

// The app icon (app_icon.mjs): the web page's two sizes; the desktop's hicolor sizes are
// written by build_desktop_icons.mjs.
function appIcon(size) {
  rasterise(appIconSvg(), size, size, out(`app_icon_${size}.png`), { colours: 256 });
}
appIcon(192);
appIcon(512);

console.log(`interface art written to ${outDir}`);
