// Draws the six background themes as SVG and rasterises them with rsvg-convert into
// content/themes/: theme<i>.png (portrait, 540 x 960: soft gradients that the game scales up to
// the screen without losing anything), theme<i>_thumb.png (180 x 320, the shop's card) and
// theme<i>_thumb_gray.png (the same without colour, for a locked card), plus themes.json with
// each theme's display name. Calm on purpose: low contrast, large quiet shapes, so the paper
// stays the subject. Index 0 is the default, warm and neutral.
//
//   cd tools/ui && npm ci && node build_themes.mjs
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { rasterise, seededRandom, svgDoc } from "./raster.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const outDir = join(here, "..", "..", "content", "themes");
const W = 540, H = 960;

const vertical = (id, stops) =>
  `<linearGradient id="${id}" x1="0" y1="0" x2="0" y2="1">` +
  stops.map(([at, colour, opacity = 1]) => `<stop offset="${at}" stop-color="${colour}" stop-opacity="${opacity}"/>`).join("") +
  `</linearGradient>`;
const glow = (id, colour, opacity) =>
  `<radialGradient id="${id}"><stop offset="0" stop-color="${colour}" stop-opacity="${opacity}"/>` +
  `<stop offset="1" stop-color="${colour}" stop-opacity="0"/></radialGradient>`;
const blur = (id, deviation) => `<filter id="${id}" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="${deviation}"/></filter>`;

// A smooth band of hills across the width: a closed path along a sum of slow sines.
function hills(baseY, amplitude, seed, fill, opacity) {
  const random = seededRandom(seed);
  const waves = [0, 1, 2].map(() => ({ k: 1 + random() * 2.2, phase: random() * Math.PI * 2, a: 0.4 + random() * 0.6 }));
  let d = `M0 ${H}`;
  for (let x = 0; x <= W; x += 12) {
    const y = baseY + waves.reduce((sum, w) => sum + w.a * Math.sin((x / W) * Math.PI * w.k + w.phase), 0) * amplitude / 2;
    d += ` L${x} ${y.toFixed(1)}`;
  }
  return `<path d="${d} L${W} ${H} Z" fill="${fill}" fill-opacity="${opacity}"/>`;
}

// Large, faint triangles: folded-paper facets.
function facets(seed, colours, opacity) {
  const random = seededRandom(seed);
  let body = "";
  for (let i = 0; i < 9; i++) {
    const cx = random() * W, cy = random() * H, r = 160 + random() * 260, turn = random() * Math.PI * 2;
    const points = [0, 1, 2].map((k) => {
      const a = turn + (k * 2 * Math.PI) / 3 + (random() - 0.5) * 0.6;
      return `${(cx + r * Math.cos(a)).toFixed(1)},${(cy + r * Math.sin(a)).toFixed(1)}`;
    });
    body += `<polygon points="${points.join(" ")}" fill="${colours[i % colours.length]}" fill-opacity="${opacity}"/>`;
  }
  return body;
}

// Soft white clouds: clusters of blurred ellipses.
function clouds(seed, count, opacity) {
  const random = seededRandom(seed);
  let body = "";
  for (let i = 0; i < count; i++) {
    const x = random() * W, y = 80 + random() * H * 0.5, w = 90 + random() * 120;
    for (let k = 0; k < 3; k++) {
      body += `<ellipse cx="${(x + (k - 1) * w * 0.45).toFixed(1)}" cy="${(y - (k === 1 ? w * 0.12 : 0)).toFixed(1)}" rx="${(w * 0.5).toFixed(1)}" ry="${(w * 0.22).toFixed(1)}" fill="#ffffff" fill-opacity="${opacity}"/>`;
    }
  }
  return `<g filter="url(#cloudBlur)">${body}</g>`;
}

function stars(seed, count) {
  const random = seededRandom(seed);
  let body = "";
  for (let i = 0; i < count; i++) {
    const x = random() * W, y = random() * H * 0.75, r = 0.8 + random() * 1.4;
    body += `<circle cx="${x.toFixed(1)}" cy="${y.toFixed(1)}" r="${r.toFixed(2)}" fill="#fff6e0" fill-opacity="${(0.25 + random() * 0.4).toFixed(2)}"/>`;
  }
  return body;
}

// Gentle waves: a few wide, pale bands that rise and fall.
function waves(seed, fromY, colour) {
  const random = seededRandom(seed);
  let body = "";
  for (let i = 0; i < 5; i++) {
    const y = fromY + i * 70, amplitude = 10 + random() * 8, k = 1.5 + random(), phase = random() * 6.3;
    let d = `M0 ${H}`;
    for (let x = 0; x <= W; x += 10) d += ` L${x} ${(y + amplitude * Math.sin((x / W) * Math.PI * 2 * k + phase)).toFixed(1)}`;
    body += `<path d="${d} L${W} ${H} Z" fill="${colour}" fill-opacity="0.07"/>`;
  }
  return body;
}

const themes = [
  {
    name: "Linen",
    body: () =>
      `<defs>${vertical("bg", [[0, "#f7f1e7"], [1, "#eadcc8"]])}${glow("light", "#fffaf1", 0.8)}</defs>` +
      `<rect width="${W}" height="${H}" fill="url(#bg)"/>` +
      facets(11, ["#ffffff", "#e2d1b9", "#f3e6d3"], 0.12) +
      `<ellipse cx="${W / 2}" cy="${H * 0.42}" rx="${W * 0.75}" ry="${H * 0.45}" fill="url(#light)"/>`,
  },
  {
    name: "Morning Sky",
    body: () =>
      `<defs>${vertical("bg", [[0, "#bcd8ee"], [0.62, "#e3ecf2"], [1, "#f6e3d3"]])}${glow("sun", "#fff4dc", 0.7)}${blur("cloudBlur", 14)}</defs>` +
      `<rect width="${W}" height="${H}" fill="url(#bg)"/>` +
      `<circle cx="${W * 0.78}" cy="${H * 0.16}" r="260" fill="url(#sun)"/>` +
      clouds(21, 5, 0.45),
  },
  {
    name: "Meadow",
    body: () =>
      `<defs>${vertical("bg", [[0, "#eaf2df"], [1, "#d5e4c6"]])}${glow("light", "#fbfff2", 0.7)}</defs>` +
      `<rect width="${W}" height="${H}" fill="url(#bg)"/>` +
      `<ellipse cx="${W * 0.3}" cy="${H * 0.2}" rx="${W * 0.8}" ry="${H * 0.35}" fill="url(#light)"/>` +
      hills(H * 0.72, 60, 31, "#b9d3a6", 0.35) + hills(H * 0.8, 50, 32, "#a6c693", 0.35) + hills(H * 0.9, 40, 33, "#98bb86", 0.3),
  },
  {
    name: "Lagoon",
    body: () =>
      `<defs>${vertical("bg", [[0, "#d4ecec"], [0.55, "#c2e2e2"], [1, "#a9d2d6"]])}${glow("light", "#f4fffd", 0.6)}</defs>` +
      `<rect width="${W}" height="${H}" fill="url(#bg)"/>` +
      `<ellipse cx="${W * 0.5}" cy="${H * 0.25}" rx="${W * 0.9}" ry="${H * 0.3}" fill="url(#light)"/>` +
      waves(41, H * 0.62, "#5f9ea6"),
  },
  {
    name: "Dusk",
    body: () =>
      `<defs>${vertical("bg", [[0, "#cdbfe0"], [0.55, "#e8c9d6"], [1, "#f3d6c8"]])}${glow("sun", "#fff0e0", 0.75)}</defs>` +
      `<rect width="${W}" height="${H}" fill="url(#bg)"/>` +
      `<circle cx="${W * 0.35}" cy="${H * 0.64}" r="300" fill="url(#sun)"/>` +
      hills(H * 0.8, 50, 51, "#9f86b5", 0.22) + hills(H * 0.88, 40, 52, "#8a74a3", 0.22),
  },
  {
    name: "Night",
    body: () =>
      `<defs>${vertical("bg", [[0, "#1d2540"], [0.6, "#2b3358"], [1, "#3a3f66"]])}${glow("moon", "#d9deff", 0.22)}</defs>` +
      `<rect width="${W}" height="${H}" fill="url(#bg)"/>` +
      stars(61, 70) +
      `<circle cx="${W * 0.75}" cy="${H * 0.14}" r="200" fill="url(#moon)"/>` +
      `<circle cx="${W * 0.75}" cy="${H * 0.14}" r="26" fill="#eef0ff" fill-opacity="0.55"/>` +
      hills(H * 0.86, 50, 62, "#151a30", 0.35),
  },
];

mkdirSync(outDir, { recursive: true });
const gray = `<filter id="gray"><feColorMatrix type="saturate" values="0"/></filter>`;
themes.forEach((theme, i) => {
  const body = theme.body();
  rasterise(svgDoc(W, H, body), W, H, join(outDir, `theme${i}.png`), { colours: 256, quality: "80-100" });
  rasterise(svgDoc(W, H, body), 180, 320, join(outDir, `theme${i}_thumb.png`), { colours: 256 });
  rasterise(svgDoc(W, H, `<defs>${gray}</defs><g filter="url(#gray)">${body}</g>`), 180, 320,
    join(outDir, `theme${i}_thumb_gray.png`), { colours: 256 });
});
const list = themes.map((theme, i) => ({
  name: theme.name,
  background: `theme${i}.png`,
  thumb: `theme${i}_thumb.png`,
  thumbGray: `theme${i}_thumb_gray.png`,
}));
writeFileSync(join(outDir, "themes.json"), JSON.stringify(list, null, 2) + "\n");
console.log(`${themes.length} themes written to ${outDir}`);
