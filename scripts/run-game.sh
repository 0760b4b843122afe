#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the game and runs it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target creasely creasely-levels
exec ./build/release/creasely "$@"
