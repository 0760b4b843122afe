#!/usr/bin/env bash
# Synthesises the three sound effects with creasely-music and encodes them as Ogg Vorbis into
# content/sounds/ (oggenc from Debian vorbis-tools). Authoring time only; the files are
# committed. Run from anywhere after building the tool:
#
#   cmake --build --preset release --target creasely-music
#   tools/music/build_sounds.sh [build/release/tools/music/creasely-music]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
TOOL="${1:-$ROOT/build/release/tools/music/creasely-music}"
OUT="$ROOT/content/sounds"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
mkdir -p "$OUT"
"$TOOL" effects "$SCRATCH"
serial=2000
for name in fold unfold success; do
  serial=$((serial + 1))
  oggenc --quiet -q 4 --serial "$serial" --discard-comments -o "$OUT/$name.ogg" "$SCRATCH/$name.wav"
done
ls -l "$OUT"/*.ogg
