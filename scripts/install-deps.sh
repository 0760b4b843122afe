#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need; with --web also the
# web build's and browser tests' (emscripten, Chromium, playwright-core). Safe to run again.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
# ccache keeps the compiles of one preset for the next run; appstream and desktop-file-utils
# check the launcher entry and metainfo; file is what cpack's DEB generator reads binaries with.
PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libglm-dev nlohmann-json3-dev libsqlite3-dev libstb-dev
  libgl1-mesa-dev libgles-dev libegl-dev libgl1-mesa-dri
  xvfb xauth fonts-dejavu-core
  clang-14 libclang-rt-14-dev
  appstream desktop-file-utils file
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- content authoring tools (with --content) ---------------------------------------------------
# Only for regenerating the committed interface art, themes, sounds and music (tools/ui,
# tools/music); neither the build nor the tests need them.
if [ "${1:-}" = "--content" ]; then
  CONTENT_PACKAGES=(librsvg2-bin pngquant fluidsynth fluid-soundfont-gm vorbis-tools sox nodejs fonts-noto-cjk python3-fonttools)
  content_missing=()
  for p in "${CONTENT_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || content_missing+=("$p")
  done
  if ! command -v npm >/dev/null 2>&1; then content_missing+=(npm); fi
  if [ ${#content_missing[@]} -gt 0 ]; then
    echo "installing: ${content_missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${content_missing[@]}"
  fi
  exit 0
fi

# --- web build and browser tests (with --web) -----------------------------------------------------
[ "${1:-}" = "--web" ] || exit 0
# Debian's emscripten (with its prebuilt library cache), fonttools for cutting the UI font down,
# Chromium for the headless browser tests,
# brotli for measuring what a server would send, GoogleTest's sources (googletest, above) compiled
# for wasm; playwright-core from npm drives Debian's Chromium (it downloads no browser).
WEB_PACKAGES=(emscripten chromium brotli nodejs python3-fonttools)
web_missing=()
for p in "${WEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || web_missing+=("$p")
done
# Some nodejs builds carry npm, Debian's splits it out.
if ! command -v npm >/dev/null 2>&1; then web_missing+=(npm); fi
if [ ${#web_missing[@]} -gt 0 ]; then
  echo "installing: ${web_missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${web_missing[@]}"
fi
WEB_DIR="$(dirname "$0")/../web"
if [ ! -d "$WEB_DIR/node_modules/playwright-core" ]; then
  (cd "$WEB_DIR" && npm ci --no-audit --no-fund)
fi
