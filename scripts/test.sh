#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs the whole test suite, builds
# every target of the release preset and smokes it, runs the same suite again under
# AddressSanitizer and UBSan, then the web build's tests under node and in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --web
JOBS=$(nproc)
cmake --preset debug >/dev/null
cmake --build --preset debug -j"$JOBS"
ctest --preset debug -j"$JOBS"

# --- release: every target at -O3 (g++ 12 reports array-bounds faults there that -O0 does not),
# then a smoke of what the release build ships; the suite itself has run above.
cmake --preset release >/dev/null
cmake --build --preset release -j"$JOBS"
ctest --preset release -j"$JOBS" -R '^(content_levels_check|fuzz_replay_.*)$'
./build/release/creasely --headless --frames 3 >/dev/null
./build/release/creasely-levels check content/levels >/dev/null

cmake --preset asan >/dev/null
cmake --build --preset asan -j"$JOBS"
ctest --preset asan -j"$JOBS"
# The fuzz corpora again, built by clang under its ASan + UBSan, which flag faults g++'s do not.
./scripts/fuzz.sh --replay

# --- web: the engine's tests built for wasm under node, then the page in headless Chromium ------
./scripts/build-web.sh
node build/web/creasely_web_tests.js --gtest_brief=1
(cd web && CREASELY_LEVELS_TOOL="$PWD/../build/debug/creasely-levels" node tests/run.mjs ../build/web/site)
