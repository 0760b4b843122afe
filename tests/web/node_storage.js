// localStorage for the web tests under node, which has none: the same getItem/setItem/key/length
// surface over a Map, plus switches a test flips to play a browser that refuses writes
// (storage full) or blocks storage altogether.
(function() {
  var items = new Map();
  var control = { refuseWrites: false, blocked: false };
  var storage = {
    get length() { return items.size; },
    key: function(i) { return i < items.size ? Array.from(items.keys())[i] : null; },
    getItem: function(k) { return items.has(String(k)) ? items.get(String(k)) : null; },
    setItem: function(k, v) {
      if (control.refuseWrites) throw new Error("QuotaExceededError");
      items.set(String(k), String(v));
    },
    removeItem: function(k) { items.delete(String(k)); },
    clear: function() { items.clear(); }
  };
  Object.defineProperty(globalThis, "localStorage", {
    configurable: true,
    get: function() {
      if (control.blocked) throw new Error("SecurityError: storage is blocked");
      return storage;
    }
  });
  globalThis.creaselyStorageControl = control;
})();
