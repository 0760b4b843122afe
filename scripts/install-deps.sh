#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need; with --web also the
# web build's and browser tests' (emscripten, Chromium, playwright-core). Safe to run again.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Installs those of the named packages that are not installed yet ("npm" also counts as there
# when some other package brought the command: some nodejs builds carry it, Debian's splits it out).
install_missing() {
  local missing=()
  for p in "$@"; do
    if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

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
install_missing "${PACKAGES[@]}"

# --- content authoring tools (with --content) ---------------------------------------------------
# Only for regenerating the committed interface art, themes, sounds and music (tools/ui,
# tools/music); neither the build nor the tests need them.
if [ "${1:-}" = "--content" ]; then
  CONTENT_PACKAGES=(librsvg2-bin pngquant fluidsynth fluid-soundfont-gm vorbis-tools sox nodejs fonts-noto-cjk python3-fonttools)
  install_missing "${CONTENT_PACKAGES[@]}" npm
  exit 0
fi

# --- web build and browser tests (with --web) -----------------------------------------------------
[ "${1:-}" = "--web" ] || exit 0
# Debian's emscripten (with its prebuilt library cache), fonttools for cutting the UI font down,
# Chromium for the headless browser tests,
# brotli for measuring what a server would send, GoogleTest's sources (googletest, above) compiled
# for wasm; playwright-core from npm drives Debian's Chromium (it downloads no browser).
WEB_PACKAGES=(emscripten chromium brotli nodejs python3-fonttools)
install_missing "${WEB_PACKAGES[@]}" npm
WEB_DIR="$(dirname "$0")/../web"
if [ ! -d "$WEB_DIR/node_modules/playwright-core" ]; then
  (cd "$WEB_DIR" && npm ci --no-audit --no-fund)
fi
