#!/bin/sh
# Writes the game's screens (tests/desktop/fixtures/game_screens.txt) to docs/screenshots/: the
# screenshot test shoots and probes them under Xvfb and, asked to, keeps the pictures. Run from
# the repository root after `cmake --build --preset debug`.
set -eu
CREASELY_KEEP_SCREENSHOTS="$(pwd)/docs/screenshots" ./build/debug/tests/desktop_tests --gtest_filter='GameScreens.*'
