// Assembles the web page's site folder from the build and the shipped content, and stamps the
// version that keeps two releases apart.
//   node web/tools/assemble_site.mjs <web build folder> <site folder> [--append PATH=TEXT ...]
//
// The site:
//   index.html            the page, with the site's table (which files each level needs, what the
//                         first screen needs, their sizes, the version) inlined, so the page
//                         starts every fetch the first level needs while the script downloads
//   creasely.js/.wasm     the program
//   sw.js                 the service worker, stamped with the version
//   files.json            every file with its size and SHA-256, for the service worker
//   manifest.webmanifest  the installable app's name, colours and icons
//   content/...           levels, faces, pictures, UI art, themes, sounds, music, the UI font
//   content/first-screen.pack  the first screen's files end to end, for a first visit's one
//                         download (the page cuts it apart; it is not in the worker's list)
// The version is the first 12 hex digits of a SHA-256 over every file's path and hash, so any
// change to any file makes a new version, and an unchanged build keeps its version.
import { createHash } from "node:crypto";
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const ROOT = resolve(fileURLToPath(import.meta.url), "../../..");
// --append PATH=TEXT (repeatable) appends TEXT to that site file: a second release that differs
// in chosen files, for the browser tests of updates.
const args = process.argv.slice(2);
const appends = new Map();
for (let i = args.indexOf("--append"); i >= 0; i = args.indexOf("--append")) {
  const [path, ...text] = args[i + 1].split("=");
  appends.set(path, text.join("="));
  args.splice(i, 2);
}
const [build, site] = args.map((p) => resolve(p));
if (!build || !site) {
  console.error("usage: assemble_site.mjs <web build folder> <site folder>");
  process.exit(2);
}

rmSync(site, { recursive: true, force: true });
mkdirSync(site, { recursive: true });
const files = new Map();  // site path -> { size, hash }
const sha = (bytes) => createHash("sha256").update(bytes).digest("hex");

function put(from, to) {
  let bytes = readFileSync(from);
  if (appends.has(to)) bytes = Buffer.concat([bytes, Buffer.from(appends.get(to))]);
  mkdirSync(dirname(join(site, to)), { recursive: true });
  writeFileSync(join(site, to), bytes);
  files.set(to, { size: bytes.length, hash: sha(bytes) });
}

function walk(dir) {
  if (!existsSync(dir)) return [];
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? walk(join(dir, e.name)) : [join(dir, e.name)]);
}

// Content: what the game reads. Notes and sources (README.md, SVG, MIDI) stay home.
const SHIPPED = /\.(json|png|ogg|ttf)$/;
for (const file of walk(join(ROOT, "content"))) {
  const rel = relative(ROOT, file).split("\\").join("/");
  if (SHIPPED.test(rel)) put(file, rel);
}
put(join(build, "creasely.js"), "creasely.js");
put(join(build, "creasely.wasm"), "creasely.wasm");
put(join(ROOT, "web/manifest.webmanifest"), "manifest.webmanifest");
// The licences, readable on the site as the credits popup says: licences/LICENSE, NOTICE and
// each third-party work's text.
put(join(ROOT, "LICENSE"), "licences/LICENSE");
put(join(ROOT, "NOTICE"), "licences/NOTICE");
for (const file of walk(join(ROOT, "content/credits/licences"))) put(file, `licences/${relative(join(ROOT, "content/credits/licences"), file)}`);

// Which files each level needs: its file and every texture it names (faces and picture).
const levels = {};
let maxLevel = 0;
for (const [path] of files) {
  const m = /^content\/levels\/lv([1-9][0-9]*)\.json$/.exec(path);
  if (!m) continue;
  const n = Number(m[1]);
  maxLevel = Math.max(maxLevel, n);
  const textures = new Set();
  const visit = (v) => {
    if (Array.isArray(v)) v.forEach(visit);
    else if (v && typeof v === "object") {
      for (const [k, x] of Object.entries(v)) {
        if (k === "texture" && typeof x === "string" && x) textures.add(`content/${x}`);
        else visit(x);
      }
    }
  };
  visit(JSON.parse(readFileSync(join(site, path), "utf8")));
  levels[n] = [path, ...[...textures].filter((t) => files.has(t)).sort()];
}

// What the first screen needs besides its level: the Latin font and the language names' (the
// other scripts' fonts come when their language is chosen), the interface art, the sound effects,
// the lists the game reads at start and the outside services' configuration. Theme
// backgrounds come one by one (the recorded one).
const startup = [...files.keys()].filter((p) =>
  p === "content/fonts/latin.ttf" || p === "content/fonts/names.ttf" || (p.startsWith("content/ui/") && !p.startsWith("content/ui/app_icon")) ||
  p.startsWith("content/sounds/") ||
  (/^content\/(music|themes|config|credits)\/[^/]+\.json$/.test(p))).sort();
const themeBackgrounds = [...files.keys()]
  .map((p) => /^content\/themes\/theme([0-9]+)\.png$/.exec(p)).filter(Boolean)
  .sort((a, b) => Number(a[1]) - Number(b[1])).map((m) => m[0]);

// The shell is what the service worker keeps at install: the page, the program, the manifest and
// every file the manifest names (the app icons), so the installed app starts offline.
const manifestFiles = (JSON.parse(readFileSync(join(ROOT, "web/manifest.webmanifest"), "utf8")).icons || [])
  .map((icon) => icon.src).filter((src) => files.has(src));
const shellFiles = ["index.html", "creasely.js", "creasely.wasm", "manifest.webmanifest", ...manifestFiles, "sw.js", "files.json"];
const version = sha([...files].sort(([a], [b]) => (a < b ? -1 : 1)).map(([p, f]) => `${p} ${f.hash}\n`).join("") +
  readFileSync(join(ROOT, "web/index.html"), "utf8") + readFileSync(join(ROOT, "web/sw.js"), "utf8")).slice(0, 12);

const needed = new Set([...startup, ...themeBackgrounds, ...Object.values(levels).flat(), "creasely.wasm"]);
const sizes = {};
for (const p of [...needed].sort()) sizes[p] = files.get(p).size;
// Every content file, by folder, so the game can tell art the site has from art it lacks.
const byFolder = {};
for (const p of [...files.keys()].filter((f) => f.startsWith("content/")).sort()) {
  const cut = p.lastIndexOf("/") + 1;
  (byFolder[p.slice(0, cut)] ||= []).push(p.slice(cut));
}
// Each file's size and the first 16 hex digits of its SHA-256, for the page to tell this
// version's bytes from another's (the server may already hold a newer release).
const hashes = {};
for (const [p, f] of [...files].sort(([a], [b]) => (a < b ? -1 : 1))) hashes[p] = f.hash.slice(0, 16);
// The first screen's files in one download, for a page that has nothing kept yet: one request
// instead of some fifty, which on a slow connection would queue behind each other a round trip
// each. The pack is the files' bytes end to end, in the table's order; the page cuts it apart and
// checks each file against its own hash. The splash's logo is not in it: it comes on its own, first,
// so the splash shows it as soon as it can. The pack is not one of the site's files: the service
// worker keeps the files themselves.
const packed = startup.filter((p) => p !== "content/ui/splash_logo.png");
const pack = { path: "content/first-screen.pack", files: packed };
writeFileSync(join(site, pack.path), Buffer.concat(packed.map((p) => readFileSync(join(site, p)))));
const table = { version, maxLevel, levels, startup, themeBackgrounds, sizes, hashes, files: byFolder, pack };
// The program's script is checked by the browser itself (subresource integrity).
const scriptIntegrity = "sha256-" + createHash("sha256").update(readFileSync(join(site, "creasely.js"))).digest("base64");
const html = readFileSync(join(ROOT, "web/index.html"), "utf8")
  .replace("/*CREASELY_SITE*/null", JSON.stringify(table).replace(/</g, "\\u003c"))
  .replaceAll("__CREASELY_SCRIPT_INTEGRITY__", scriptIntegrity)
  .replaceAll("__CREASELY_VERSION__", version);
writeFileSync(join(site, "index.html"), html);
writeFileSync(join(site, "sw.js"), readFileSync(join(ROOT, "web/sw.js"), "utf8").replaceAll("__CREASELY_VERSION__", version));
for (const f of ["index.html", "sw.js"]) {
  const bytes = readFileSync(join(site, f));
  files.set(f, { size: bytes.length, hash: sha(bytes) });
}
// The service worker's list: everything but itself and this list (which it fetches fresh).
const list = {};
for (const [p, f] of [...files].sort(([a], [b]) => (a < b ? -1 : 1))) list[p] = [f.size, f.hash.slice(0, 16)];
writeFileSync(join(site, "files.json"), JSON.stringify({ version, shell: shellFiles.filter((f) => f !== "sw.js" && f !== "files.json"), files: list }));
const total = [...files.values()].reduce((s, f) => s + f.size, 0);
console.log(`site ${site}: version ${version}, ${files.size} files, ${(total / 1048576).toFixed(1)} MB, ${maxLevel} levels`);
