// The wasm tests under node see the environment a native test program sees for the variables that
// steer a run: GoogleTest's own (GTEST_FILTER, GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX, ...) and
// the temporary folder. emscripten otherwise gives the program a fixed environment of its own, and
// since every wasm process has the same pid, shards run side by side need a temporary folder each.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function() {
  for (var name in process.env) {
    if (name.indexOf("GTEST_") === 0 || name === "TMPDIR" || name === "TEST_TMPDIR") ENV[name] = process.env[name];
  }
});
