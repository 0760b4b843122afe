// What the browser tests share: a static server for the built page, Debian's Chromium driven by
// playwright-core as a phone (390 x 844 CSS pixels, devicePixelRatio 3, touch), and helpers
// that read pixels from what the screen shows.
import { createServer } from "node:http";
import { createHash } from "node:crypto";
import { brotliCompressSync, constants as zlibConstants, gzipSync } from "node:zlib";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { after, before } from "node:test";
import { chromium } from "playwright-core";
import { FIXTURE_LEVELS, FIXTURE_PICTURES } from "./paths.mjs";

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

const TYPES = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json",
  ".png": "image/png", ".ogg": "audio/ogg", ".ttf": "font/ttf", ".webmanifest": "application/manifest+json",
  ".pack": "application/octet-stream"
};

// Serves `root` on a free port of 127.0.0.1 as a static file server does: compressed where the
// format is not, with a validator (ETag from the file's bytes, Last-Modified) on every file and
// 304 for a request that already has those bytes; query strings are ignored. Resolves to { url, close, setRoot, sent, log }:
// setRoot(dir) serves another folder from then on (a new release), sent() the body bytes sent
// so far (as sent, compressed), log the requests ({ path, status, bytes }).
export async function serve(root) {
  let current = root;
  let sent = 0;
  const log = [];
  const compressed = new Map();  // encoding and ETag -> the compressed body
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
    try {
      const file = join(current, path === "/" ? "index.html" : path);
      const body = await readFile(file);
      const etag = `"${createHash("sha256").update(body).digest("hex").slice(0, 20)}"`;
      const headers = {
        "Content-Type": TYPES[extname(path || ".html")] || TYPES[".html"],
        "ETag": etag,
        "Last-Modified": (await stat(file)).mtime.toUTCString()
      };
      if (req.headers["if-none-match"] === etag) {
        res.writeHead(304, headers);
        res.end();
        log.push({ path, status: 304, bytes: 0 });
        return;
      }
      // Compressed as a production server sends it (brotli, else gzip), except for formats
      // that are compressed already.
      let out = body;
      const accepts = String(req.headers["accept-encoding"] || "");
      if (!/\.(png|ogg)$/.test(path)) {
        const encoding = /\bbr\b/.test(accepts) ? "br" : /\bgzip\b/.test(accepts) ? "gzip" : null;
        if (encoding) {
          const key = `${encoding} ${etag}`;
          if (!compressed.has(key)) {
            compressed.set(key, encoding === "br"
              ? brotliCompressSync(body, { params: { [zlibConstants.BROTLI_PARAM_QUALITY]: 9 } })
              : gzipSync(body, { level: 9 }));
          }
          out = compressed.get(key);
          headers["Content-Encoding"] = encoding;
          headers["Vary"] = "Accept-Encoding";
        }
      }
      res.writeHead(200, headers);
      res.end(out);
      sent += out.length;
      log.push({ path, status: 200, bytes: out.length });
    } catch {
      res.writeHead(404);
      res.end();
      log.push({ path, status: 404, bytes: 0 });
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((r) => { server.closeAllConnections?.(); server.close(r); }),
    setRoot: (dir) => { current = dir; },
    sent: () => sent,
    log
  };
}

export async function launch() {
  const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args });
}

// For a describe block: the built site served and Chromium started before its tests, both
// closed after them. Read `.server` and `.browser` inside the tests.
export function useServedSite(root) {
  const env = { server: null, browser: null };
  before(async () => {
    env.server = await serve(root);
    env.browser = await launch();
  });
  after(async () => {
    await env.browser?.close();
    await env.server?.close();
  });
  return env;
}

// Serves the test fixtures' levels (tests/fixtures/levels/lvN.json) and picture in place of the
// shipped ones for pages of this context: the page tests' probes know where their fixture
// puts paper and picture.
export async function useFixtureLevels(context) {
  // The page checks each file against its own table: the fixtures are this test's files, so
  // their entries are taken out of the table the page gets.
  await context.addInitScript(() => {
    let site = null;
    Object.defineProperty(window, "creaselySite", {
      configurable: true,
      get: () => site,
      set: (value) => {
        if (value && value.hashes) {
          for (const path of Object.keys(value.hashes)) {
            if (/^content\/levels\/lv[0-9]+\.json$|^content\/pictures\/fixture\.png$/.test(path)) delete value.hashes[path];
          }
        }
        site = value;
      }
    });
  });
  await context.route(/\/content\/levels\/lv[0-9]+\.json(\?.*)?$/, async (route) => {
    const name = new URL(route.request().url()).pathname.split("/").pop();
    try {
      await route.fulfill({ contentType: "application/json", body: await readFile(join(FIXTURE_LEVELS, name)) });
    } catch {
      await route.fulfill({ status: 404, body: "" });
    }
  });
  await context.route(/\/content\/pictures\/fixture\.png(\?.*)?$/, async (route) =>
    route.fulfill({ contentType: "image/png", body: await readFile(join(FIXTURE_PICTURES, "fixture.png")) }));
  return context;
}

// A page with the game loaded and its first frame drawn. Console lines are kept in page.lines.
export async function openGame(context, url) {
  const page = await context.newPage();
  page.lines = [];
  page.on("console", (m) => page.lines.push(`${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => page.lines.push(`pageerror: ${e.message}`));
  await page.goto(url);
  await waitForFirstFrame(page);
  return page;
}

// The first frame drawn and no content file still on its way (a texture that arrives late is
// drawn in the frame after it arrives).
export async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.creaselyFirstFrameMs !== undefined, null, { timeout: 15000 });
  await page.waitForFunction(() => Module.creaselyContent.pending.size === 0 && !document.getElementById("splash"),
    null, { timeout: 15000 });
  await page.evaluate(twoFrames);
}

const twoFrames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));

// Waits until the level takes presses again. Two frames first: a tap just made reaches the game
// in the next frame, and until then the level still looks ready.
export async function waitUntilReady(page) {
  await page.evaluate(twoFrames);
  await page.waitForFunction(() => window.creaselyTest.ready(), null, { timeout: 10000, polling: 16 });
  await page.evaluate(twoFrames);
}

// RGBA of CSS-pixel points as the screen shows them, decoded by the browser itself.
export async function probe(page, points) {
  const png = (await page.screenshot({ scale: "css" })).toString("base64");
  return page.evaluate(
    async ({ png, points }) => {
      const image = new Image();
      image.src = "data:image/png;base64," + png;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const g = canvas.getContext("2d");
      g.drawImage(image, 0, 0);
      return points.map((p) => Array.from(g.getImageData(Math.round(p.x), Math.round(p.y), 1, 1).data));
    },
    { png, points }
  );
}

export function near(a, b, tolerance = 3) {
  return a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
}

// "#rrggbb" (a level file's colour) as RGBA.
export function rgba(hex) {
  const n = parseInt(hex.slice(1, 7), 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255, 255];
}
