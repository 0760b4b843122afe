#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds every preset and runs every suite once:
#   debug    every target; the whole suite but the long content runs (CTest label "content")
#   release  every target at -O3 (g++ 12 reports array-bounds faults there that -O0 does not);
#            the long content runs and the fuzz corpus replays; then the Debian package, which
#            is installed with apt and plays a level
#   asan     every target under AddressSanitizer + UBSan; the suite but the long content runs
#   web      the engine's tests built for wasm under node (a shard per core), then the page in
#            headless Chromium
# The web build and the asan suite run side by side. Compiles go through ccache; every step
# prints its time. ./scripts/test.sh --no-install skips installing the package system-wide.
# --help: the comment above, without its marks.
case "${1:-}" in -h | --help) sed -n '2,/^# --help:/{/^# --help:/d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --web
JOBS=$(nproc)
INSTALL_PACKAGE=1
[ "${1:-}" = "--no-install" ] && INSTALL_PACKAGE=0
# One cache for every clone of the tree: paths are hashed relative to it.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
mkdir -p build/logs

# step NAME COMMAND...: runs the command, then prints how long it took.
step() {
  local name=$1 started=$SECONDS
  shift
  echo "=== $name"
  "$@"
  echo "=== $name: $((SECONDS - started)) s"
}
# background NAME COMMAND...: the same, with its output in build/logs/NAME.log; `finish NAME`
# waits for it and shows the log when it failed.
declare -A BACKGROUND=()
background() {
  local name=$1
  shift
  (step "$name" "$@") >"build/logs/$name.log" 2>&1 &
  BACKGROUND[$name]=$!
}
finish() {
  local name=$1
  if ! wait "${BACKGROUND[$name]}"; then
    cat "build/logs/$name.log"
    echo "=== $name failed"
    exit 1
  fi
  tail -n 1 "build/logs/$name.log"
}
configure() { cmake --preset "$1" >/dev/null; }

# --- the tree's own format (.clang-format), before anything is built ---------------------------
step format ./scripts/check-format.sh

# --- debug --------------------------------------------------------------------------------------
configure debug
step debug-build cmake --build --preset debug -j"$JOBS"
step debug-suite ctest --preset debug -j"$JOBS"

# --- release: every target, the long content runs, the package ---------------------------------
configure release
step release-build cmake --build --preset release -j"$JOBS"
step release-suite ctest --preset release -j"$JOBS"
./build/release/creasely --headless --frames 3 >/dev/null
step package bash -c 'cd build/release && rm -f creasely_*.deb && cpack -G DEB >/dev/null && ls -l creasely_*.deb'
if [ "$INSTALL_PACKAGE" = 1 ]; then
  # The package as a player installs it: apt resolves its dependencies; the installed game
  # reads its content from /usr/share/creasely and passes level 1.
  had_package=0
  dpkg-query -W -f='${Status}' creasely 2>/dev/null | grep -q "install ok installed" && had_package=1
  step package-install $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --reinstall \
    "$PWD"/build/release/creasely_*.deb
  played=$(/usr/bin/creasely --headless --verbose --frames 60 --press 0,-2.9@40 2>&1)
  echo "$played" | grep -q "content from /usr/share/creasely (installed)" || { echo "$played"; exit 1; }
  echo "$played" | grep -q "level 1 passed" || { echo "$played"; exit 1; }
  echo "installed package: level 1 passed"
  if [ "$had_package" = 0 ]; then $SUDO apt-get -o DPkg::Lock::Timeout=600 remove -y -qq creasely >/dev/null; fi
fi

# --- asan, beside the web build; then the fuzz corpora again, built by clang under its ASan +
# UBSan, which flag faults g++'s do not -----------------------------------------------------------
configure asan
step asan-build cmake --build --preset asan -j"$JOBS"
background web ./scripts/build-web.sh
step asan-suite ctest --preset asan -j"$JOBS"
step fuzz-replay ./scripts/fuzz.sh --replay
finish web

# --- web: the engine's tests under node, then the page in headless Chromium --------------------
# The cases that play every shipped level are content runs: they ran once, on the release build.
# One node process per core, each a shard of the cases (scripts/wasm-tests.sh).
step web-node-tests ./scripts/wasm-tests.sh --gtest_brief=1 --gtest_filter='-Screens/LevelFramingOnScreen.*'
step web-browser-tests bash -c 'cd web && CREASELY_LEVELS_TOOL="$PWD/../build/debug/creasely-levels" node tests/run.mjs ../build/web/site'
echo "=== all suites passed in $SECONDS s"
