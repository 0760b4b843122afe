import { svgDoc } from "./raster.mjs";

// The app icon: a square of paper on a warm ground, its top right corner folded over. Everything
// that matters lies inside the centre circle of 80 %, so masked (round) launchers keep it whole.
export function appIconSvg() {
  const S = 512;
  const sheet = "M116 116 L276 116 L396 236 L396 396 L116 396 Z";
  const flap = "M276 116 L396 236 L276 236 Z";
  const body =
    `<defs>` +
    `<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f6a57f"/><stop offset="1" stop-color="#ec7a68"/></linearGradient>` +
    `<linearGradient id="flap" x1="1" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#e6dccd"/><stop offset="1" stop-color="#fbf5ea"/></linearGradient>` +
    `<filter id="soft" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="9"/></filter>` +
    `<filter id="tight" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="4"/></filter>` +
    `</defs>` +
    `<rect width="${S}" height="${S}" fill="url(#bg)"/>` +
    `<g transform="rotate(-6 256 256)">` +
    `<path d="${sheet}" transform="translate(4 14)" fill="#7a3b36" opacity="0.35" filter="url(#soft)"/>` +
    `<path d="${sheet}" fill="#fffaf2"/>` +
    // A faint earlier crease across the sheet, and the flap with its own small shadow.
    `<path d="M116 396 L336 176" stroke="#eadfcf" stroke-width="3"/>` +
    `<path d="${flap}" transform="translate(-5 7)" fill="#7a3b36" opacity="0.28" filter="url(#tight)"/>` +
    `<path d="${flap}" fill="url(#flap)"/>` +
    `</g>`;
  return svgDoc(S, S, body);
}
