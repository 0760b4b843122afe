#!/usr/bin/env bash
# Builds the web version with Debian's emscripten into build/web and assembles the site in
# build/web/site (the page, the program, the service worker, the manifest and the content, which
# the page fetches as it is wanted; web/tools/assemble_site.mjs says what goes where).
#
#   scripts/build-web.sh            # build
#   scripts/build-web.sh --serve    # build, then serve the page on http://localhost:8000/
#   scripts/build-web.sh --test     # build, run the engine tests under node, then the browser tests
# --help: the comment above, without its marks.
case "${1:-}" in -h | --help) sed -n '2,/^# --help:/{/^# --help:/d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --web
BUILD=build/web
# emcc's optimiser needs node modules that Debian installs under /usr/share/nodejs.
export NODE_PATH=/usr/share/nodejs
# Everything linked comes from Debian's prebuilt library cache, so the frozen cache is enough.
emcmake cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
node web/tools/assemble_site.mjs "$BUILD" "$BUILD/site"

case "${1:-}" in
  --serve)
    echo "serving on http://localhost:8000/"
    exec python3 -m http.server 8000 --bind 127.0.0.1 --directory "$BUILD/site"
    ;;
  --test)
    ./scripts/wasm-tests.sh --gtest_brief=1
    (cd web && node tests/run.mjs "../$BUILD/site")
    ;;
esac
