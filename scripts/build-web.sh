#!/usr/bin/env bash
# Builds the web version with Debian's emscripten into build/web and assembles the page in
# build/web/site (index.html, creasely.js, creasely.wasm, creasely.data).
#
#   scripts/build-web.sh            # build
#   scripts/build-web.sh --serve    # build, then serve the page on http://localhost:8000/
#   scripts/build-web.sh --test     # build, run the engine tests under node, then the browser tests
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --web
BUILD=build/web
# emcc's optimiser needs node modules that Debian installs under /usr/share/nodejs.
export NODE_PATH=/usr/share/nodejs
# Everything linked comes from Debian's prebuilt library cache, so the frozen cache is enough.
emcmake cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
mkdir -p "$BUILD/site"
cp web/index.html "$BUILD/site/"
cp "$BUILD/creasely.js" "$BUILD/creasely.wasm" "$BUILD/creasely.data" "$BUILD/site/"
echo "web build: $BUILD/site"

case "${1:-}" in
  --serve)
    echo "serving on http://localhost:8000/"
    exec python3 -m http.server 8000 --bind 127.0.0.1 --directory "$BUILD/site"
    ;;
  --test)
    node "$BUILD/creasely_web_tests.js" --gtest_brief=1
    (cd web && node tests/run.mjs "../$BUILD/site")
    ;;
esac
