#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs the whole test suite, the same
# suite again under AddressSanitizer and UBSan, then the web build's tests under node and in
# headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --web
JOBS=$(nproc)
cmake --preset debug >/dev/null
cmake --build --preset debug -j"$JOBS"
ctest --preset debug -j"$JOBS"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$JOBS"
ctest --preset asan -j"$JOBS"

# --- web: the engine's tests built for wasm under node, then the page in headless Chromium ------
./scripts/build-web.sh
node build/web/creasely_web_tests.js --gtest_brief=1
(cd web && CREASELY_LEVELS_TOOL="$PWD/../build/debug/creasely-levels" node tests/run.mjs ../build/web/site)
