// The page's content loader, linked in front of the module (--pre-js): it puts the game's files
// into the module's file system under /content as they are wanted (src/platform/web/web_content.h
// is its C++ side). The page (index.html) has already started the fetches of what the first
// screen needs, in window.creaselyEarly; main waits for them (a run dependency), so the game
// starts with its first level, its font and its interface at hand. Every file is of the page's
// own version (checked against its table); what arrives is kept for offline play.
(function() {
  if (typeof performance !== "undefined" && performance.mark) performance.mark("creasely-script");
  var site = (typeof window !== "undefined" && window.creaselySite) || null;
  var early = (typeof window !== "undefined" && window.creaselyEarly) || {};
  var content = Module.creaselyContent = {
    generation: 0,
    have: new Set(),      // site paths in the file system
    failed: new Set(),    // site paths given up on
    pending: new Map(),   // site path -> promise
    bytes: 0,             // bytes put into the file system
    fetched: [],          // site paths in the order they arrived, for the service worker and tests
    onArrive: null        // set by the platform: wakes the loop
  };

  // Fetches `path` of this page's version: the bytes, or an error (error.otherVersion when only
  // another version's bytes could be had).
  function download(path) {
    var started = early[path];
    if (started) {
      delete early[path];
      return started;
    }
    var url = window.creaselyVersioned ? window.creaselyVersioned(path) : path;
    return fetch(url).then(function(response) {
      if (response.status === 409) throw Object.assign(new Error("another version's"), { otherVersion: true });
      if (!response.ok) throw new Error("HTTP " + response.status);
      return response.arrayBuffer();
    }).then(function(buffer) { return window.creaselyCheck ? window.creaselyCheck(path, buffer) : buffer; });
  }

  // What arrives before a service worker controls the page is kept for offline play, so the
  // worker's background caching does not fetch it again; once a worker controls the page it
  // keeps what passes through it. Writing to the cache costs the main thread a few milliseconds
  // a file, so what the first level brings is written once the level takes presses (release,
  // below); content.kept settles when those writes are done, and the background caching waits
  // for it.
  var cacheName = site && typeof caches !== "undefined" ? "creasely-" + site.version : null;
  var unkept = [];  // [path, buffer] that arrived before the first level took presses
  var keepLater = true;
  var keptAll = null;
  content.kept = new Promise(function(resolve) { keptAll = resolve; });
  function put(entries) {
    return caches.open(cacheName).then(function(cache) {
      return Promise.all(entries.map(function(entry) {
        var buffer = entry[1];
        return cache.put(entry[0], new Response(buffer, { headers: { "Content-Length": String(buffer.byteLength) } }));
      }));
    }).catch(function() {});
  }
  function keep(path, buffer) {
    if (!cacheName || (navigator.serviceWorker && navigator.serviceWorker.controller)) return;
    if (keepLater) unkept.push([path, buffer.slice(0)]);
    else put([[path, buffer.slice(0)]]);
  }
  function keepWhatCame() {
    if (!keepLater) return;
    keepLater = false;
    var entries = unkept.splice(0);
    (cacheName && entries.length ? put(entries) : Promise.resolve()).then(function() { keptAll(); });
  }

  function store(path, buffer) {
    var full = "/" + path;
    FS.mkdirTree(full.substring(0, full.lastIndexOf("/")));
    FS.writeFile(full, new Uint8Array(buffer));
    content.have.add(path);
    content.bytes += buffer.byteLength;
    content.fetched.push(path);
    keep(path, buffer);
  }

  // A promise that settles once `path` (a site path) is in the file system or given up on.
  content.fetch = function(path) {
    if (content.have.has(path) || content.failed.has(path)) return Promise.resolve();
    if (content.pending.has(path)) return content.pending.get(path);
    var done = download(path).then(function(buffer) { store(path, buffer); }, function(error) {
      if (error && error.otherVersion && window.creaselyVersionGone) {
        // Nothing of another version is mixed in: the page moves to the newer one instead.
        window.creaselyVersionGone(path);
        return new Promise(function() {});
      }
      console.warn("content: " + path + " could not be fetched (" + (error && error.message) + ")");
      content.failed.add(path);
    }).then(function() {
      content.pending.delete(path);
      content.generation++;
      if (content.onArrive) content.onArrive(path);
    });
    content.pending.set(path, done);
    return done;
  };

  // Music asked for before the first level takes presses waits until it does: the first
  // level's files come first, and the track follows (the game starts it when it arrives).
  var held = [];
  content.holding = true;
  content.release = function() {
    content.holding = false;
    // After the frame that made the level playable has been shown.
    setTimeout(keepWhatCame, 0);
    held.splice(0).forEach(content.fetch);
  };

  // For the C++ side: true when the file (a module path) can be read now or never will be.
  content.request = function(modulePath) {
    if (modulePath.indexOf("/content/") !== 0) return true;
    var path = modulePath.substring(1);
    if (content.have.has(path) || content.failed.has(path)) return true;
    if (content.holding && path.indexOf("content/music/") === 0 && /\.ogg$/.test(path)) {
      if (held.indexOf(path) < 0) held.push(path);
      return false;
    }
    content.fetch(path);
    // A level's file brings its faces and picture along: one round trip for the whole level.
    var level = /^content\/levels\/lv([1-9][0-9]*)\.json$/.exec(path);
    if (level && site) {
      (site.levels[level[1]] || []).forEach(content.fetch);
      // A player who moves on from the first level keeps the whole game for offline play.
      var first = window.creaselyFirstFiles || [];
      if (first.indexOf(path) < 0 && window.creaselyCacheAll) window.creaselyCacheAll();
      // Each new level is a moment to learn of a newer release, so the next reload lands on it.
      if (first.indexOf(path) < 0 && window.creaselyCheckForUpdate) window.creaselyCheckForUpdate();
    }
    return false;
  };

  // Files given up on while offline are asked for again once the device is back online.
  if (typeof window !== "undefined") {
    window.addEventListener("online", function() {
      content.failed.clear();
      content.generation++;
      if (content.onArrive) content.onArrive("");
    });
  }

  // Every file of the site's content (the table lists them by folder).
  var shipped = new Set();
  if (site) {
    Object.keys(site.files).forEach(function(dir) {
      site.files[dir].forEach(function(name) { shipped.add(dir + name); });
    });
  }
  content.ships = function(modulePath) {
    var path = modulePath.charAt(0) === "/" ? modulePath.substring(1) : modulePath;
    return content.have.has(path) || shipped.has(path.replace(/\/\.\//g, "/").replace(/\/\/+/g, "/"));
  };

  if (!site) return;  // the page was not assembled (a bare build): nothing to fetch ahead
  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === "function") Module.preRun = [Module.preRun];
  Module.preRun.push(function() {
    var first = (window.creaselyFirstFiles || []).filter(function(p) { return p !== "creasely.wasm"; });
    addRunDependency("creasely-content");
    Promise.all(first.map(content.fetch)).then(function() {
      performance.mark("creasely-content-ready");
      removeRunDependency("creasely-content");
    });
  });
})();
