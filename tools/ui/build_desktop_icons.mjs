// Writes the desktop's launcher icons, the app icon (app_icon.mjs) at each hicolor size, into
// packaging/linux/icons/hicolor/<size>x<size>/apps/, where the install rules take them from.
//
//   cd tools/ui && node build_desktop_icons.mjs
import { mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { appIconSvg } from "./app_icon.mjs";
import { rasterise } from "./raster.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const hicolor = join(here, "..", "..", "packaging", "linux", "icons", "hicolor");
const kAppId = "org.creasely.Creasely";
for (const size of [16, 24, 32, 48, 64, 128, 256, 512]) {
  const dir = join(hicolor, `${size}x${size}`, "apps");
  mkdirSync(dir, { recursive: true });
  rasterise(appIconSvg(), size, size, join(dir, `${kAppId}.png`), { colours: 256 });
}
console.log(`desktop icons written to ${hicolor}`);
