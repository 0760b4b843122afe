// The page's content loader, linked in front of the module (--pre-js): it puts the game's files
// into the module's file system under /content as they are wanted (src/platform/web/web_content.h
// is its C++ side). The page (index.html) has already started the fetches of what the first
// screen needs, in window.creaselyEarly; main waits for them (a run dependency), so the game
// starts with its first level, its font and its interface at hand.
(function() {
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

  function download(path) {
    var started = early[path];
    if (started) {
      delete early[path];
      return started;
    }
    return fetch(path).then(function(response) {
      if (!response.ok) throw new Error("HTTP " + response.status);
      return response.arrayBuffer();
    });
  }

  function store(path, buffer) {
    var full = "/" + path;
    FS.mkdirTree(full.substring(0, full.lastIndexOf("/")));
    FS.writeFile(full, new Uint8Array(buffer));
    content.have.add(path);
    content.bytes += buffer.byteLength;
    content.fetched.push(path);
  }

  // A promise that settles once `path` (a site path) is in the file system or given up on.
  content.fetch = function(path) {
    if (content.have.has(path) || content.failed.has(path)) return Promise.resolve();
    if (content.pending.has(path)) return content.pending.get(path);
    var done = download(path).then(function(buffer) { store(path, buffer); }, function(error) {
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
    return false;
  };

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

  content.levelFiles = function(level) {
    if (!site) return [];
    var n = level;
    while (n > site.maxLevel && n > 190) n -= 190;
    return site.levels[n] || [];
  };
  content.fetchLevel = function(level) {
    return Promise.all(content.levelFiles(level).map(content.fetch));
  };
  content.hasLevel = function(level) {
    var files = content.levelFiles(level);
    return files.length > 0 && files.every(function(p) { return content.have.has(p); });
  };
  content.levelSettled = function(level) {
    return content.levelFiles(level).every(function(p) { return content.have.has(p) || content.failed.has(p); });
  };
  content.fetchEverything = function() {
    if (typeof window !== "undefined" && window.creaselyCacheAll) window.creaselyCacheAll();
  };

  if (!site) return;  // the page was not assembled (a bare build): nothing to fetch ahead
  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === "function") Module.preRun = [Module.preRun];
  Module.preRun.push(function() {
    var first = (window.creaselyFirstFiles || []).filter(function(p) { return p !== "creasely.wasm"; });
    addRunDependency("creasely-content");
    Promise.all(first.map(content.fetch)).then(function() { removeRunDependency("creasely-content"); });
  });
})();
