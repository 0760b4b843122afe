// The game's service worker: it keeps the files of one version of the game, so a player who has
// played once can start and play offline, and it never hands a page files of two versions.
//
// - Version: the build stamps VERSION (a hash over every file of the site); each version keeps
//   its files in its own cache, "creasely-" + VERSION, and deletes the other versions' caches
//   when it takes over.
// - Install: the shell (the page, the script, the wasm, the manifest and the icons it names) and
//   the version's file list (files.json: every file's size and SHA-256) are cached in one step;
//   if any of them fails, the worker is not installed and the last version keeps serving. A
//   shell file the page already kept is not fetched again, and every file whose bytes did not
//   change since the version kept on this device is taken over from its cache.
// - Fetch: each request of the page names the page's version ("?v=..."). A request of another
//   version is not this worker's: it goes to the network untouched (the page checks the bytes).
//   A file of this version is answered from the cache; otherwise it is fetched, checked against
//   the list's hash and kept. A response whose bytes are not this version's (the server already
//   holds a newer release) is not kept and is answered 409, so the page never mixes it in. The
//   page's address itself ("/" and "?..." variants) is index.html.
// - Updates: a newer worker waits while pages of this version run. A navigation (a reload, a
//   new visit) while one waits, or one marked "?fresh" (a page whose own version's files are
//   gone), is answered with the network's page, so a reload moves to the new version in one
//   load; that page asks the worker of its own version to take over ("activate" naming it).
//   Pages of an older version still open pass their requests to the network and reload when
//   they meet another version's bytes.
// - "cache-all" fetches every file of the list that is not kept yet, in the background (on
//   Wi-Fi, or once the player moves on from the first level).
"use strict";
const VERSION = "__CREASELY_VERSION__";
const CACHE = "creasely-" + VERSION;
const SCOPE = new URL(self.registration.scope);
let listPromise = null;

function siteList() {
  if (!listPromise) {
    listPromise = caches.open(CACHE)
      .then((cache) => cache.match("files.json"))
      .then((r) => r || fetch("files.json", { cache: "no-store" }))
      .then((r) => r.clone().json())
      .catch((e) => {
        listPromise = null;
        throw e;
      });
  }
  return listPromise;
}

// The site path of a request's address ("content/levels/lv1.json"), or null when it is not ours.
function sitePath(url) {
  const u = new URL(url);
  if (u.origin !== SCOPE.origin || !u.pathname.startsWith(SCOPE.pathname)) return null;
  const path = decodeURIComponent(u.pathname.slice(SCOPE.pathname.length));
  return path === "" ? "index.html" : path;
}

// The version a request names ("?v=..."), or null when it names none.
function askedVersion(url) {
  return new URL(url).searchParams.get("v");
}

async function hashOf(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

// Fetches a file of the list from the network; the response when its bytes are this version's.
// The address is the one the page itself asked for ("?v=" + VERSION, the page's own address for
// index.html), so a file the page has just downloaded is revalidated from the browser's HTTP
// cache (a 304 from a server that sends validators) instead of downloaded again.
async function fetchChecked(path, entry) {
  const url = path === "index.html" ? SCOPE.href : path + "?v=" + VERSION;
  const response = await fetch(url, { cache: "no-cache" });
  if (!response.ok) return response;
  const buffer = await response.clone().arrayBuffer();
  if (buffer.byteLength !== entry[0] || !(await hashOf(buffer)).startsWith(entry[1])) {
    return new Response("", { status: 409, statusText: "another version of the game" });
  }
  return response;
}

async function keep(path) {
  const [list, cache] = await Promise.all([siteList(), caches.open(CACHE)]);
  const entry = list.files[path];
  if (!entry || (await cache.match(path))) return;
  const response = await fetchChecked(path, entry);
  if (response.ok) await cache.put(path, response);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const list = await (await fetch("files.json", { cache: "no-store" })).clone().json();
    if (list.version !== VERSION) throw new Error("files.json is of version " + list.version);
    await cache.put("files.json", new Response(JSON.stringify(list), { headers: { "Content-Type": "application/json" } }));
    listPromise = Promise.resolve(list);
    // Files whose bytes did not change since the version kept on this device come from its
    // cache: an update downloads only what changed.
    for (const key of await caches.keys()) {
      if (!key.startsWith("creasely-") || key === CACHE) continue;
      const old = await caches.open(key);
      const oldList = await old.match("files.json").then((r) => r && r.json()).catch(() => null);
      if (!oldList) continue;
      await Promise.all(Object.entries(list.files).map(async ([path, entry]) => {
        const was = oldList.files[path];
        if (!was || was[0] !== entry[0] || was[1] !== entry[1]) return;
        const kept = await old.match(path);
        if (kept) await cache.put(path, kept);
      }));
    }
    for (const path of list.shell) {
      if (await cache.match(path)) continue;  // kept by the page as it arrived, or unchanged
      const response = await fetchChecked(path, list.files[path]);
      if (!response.ok) throw new Error(path + ": " + response.status);
      await cache.put(path, response);
    }
    // The first version on this device takes the page over at once: there is nothing to mix with.
    const older = (await caches.keys()).filter((k) => k.startsWith("creasely-") && k !== CACHE);
    if (older.length === 0) self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith("creasely-") && key !== CACHE) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const path = sitePath(request.url);
  if (path === null) return;
  const asked = askedVersion(request.url);
  if (asked !== null && asked !== VERSION) return;  // a page of another version: the network's
  if (request.mode === "navigate" && (self.registration.waiting || new URL(request.url).searchParams.has("fresh"))) {
    // A newer version is installed, or the page found its own version gone: this navigation
    // lands on the newest page the network has.
    event.respondWith((async () => {
      try {
        return await fetch(request.url, { cache: "no-cache", credentials: "same-origin" });
      } catch (e) {
        return (await (await caches.open(CACHE)).match("index.html")) || Response.error();
      }
    })());
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const key = request.mode === "navigate" ? "index.html" : path;
    const hit = await cache.match(key);
    if (hit) return hit;
    let list = null;
    try {
      list = await siteList();
    } catch (e) {
      return fetch(request);
    }
    const entry = list.files[key];
    if (!entry) return fetch(request);
    try {
      const response = await fetchChecked(key, entry);
      if (response.ok) await cache.put(key, response.clone());
      return response;
    } catch (e) {
      return new Response("", { status: 504, statusText: "offline, and not kept" });
    }
  })());
});

self.addEventListener("message", (event) => {
  const message = event.data || {};
  if (message.type === "activate") {
    // Asked by a page of this very version (the one a navigation landed on).
    if (message.version === VERSION) self.skipWaiting();
  } else if (message.type === "cache-all") {
    event.waitUntil((async () => {
      const list = await siteList();
      const paths = Object.keys(list.files);
      // A few at a time: the game's own fetches keep their share of the connection.
      const workers = Array.from({ length: 3 }, async () => {
        while (paths.length) await keep(paths.shift()).catch(() => {});
      });
      await Promise.all(workers);
      if (event.source) event.source.postMessage({ type: "cached-all", version: VERSION });
    })());
  }
});
