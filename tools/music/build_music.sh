#!/usr/bin/env bash
# Composes the eleven looping tracks with creasely-music, renders them with fluidsynth and the
# FluidR3 General MIDI sound font, folds each render's tail onto its head so the loop is
# seamless, and encodes Ogg Vorbis into content/music/ with tracks.json. Authoring time only
# (Debian fluidsynth, fluid-soundfont-gm, vorbis-tools); the files are committed.
#
#   cmake --build --preset release --target creasely-music
#   tools/music/build_music.sh [build/release/tools/music/creasely-music]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
TOOL="${1:-$ROOT/build/release/tools/music/creasely-music}"
SOUNDFONT="${SOUNDFONT:-/usr/share/sounds/sf2/FluidR3_GM.sf2}"
QUALITY="${QUALITY:-0}"
OUT="$ROOT/content/music"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
mkdir -p "$OUT"
"$TOOL" tracks > "$OUT/tracks.json"
count=$(grep -c '"file"' "$OUT/tracks.json")
for ((i = 0; i < count; i++)); do
  name=$(printf 'track%02d' "$i")
  frames=$("$TOOL" compose "$i" "$SCRATCH/$name.mid")
  # One core and fixed settings: the same MIDI renders to the same samples. oggenc takes a fixed
  # stream serial number, so the same samples encode to the same bytes.
  fluidsynth -ni -q -g 0.5 -r 48000 -O float -T wav -o synth.cpu-cores=1 \
    -F "$SCRATCH/$name.render.wav" "$SOUNDFONT" "$SCRATCH/$name.mid" >/dev/null
  levels=$("$TOOL" loop "$SCRATCH/$name.render.wav" "$frames" "$SCRATCH/$name.wav")
  oggenc --quiet -q "$QUALITY" --serial $((1000 + i)) --discard-comments -o "$OUT/$name.ogg" "$SCRATCH/$name.wav"
  printf '%s %s %6d bytes\n' "$name" "$levels" "$(stat -c %s "$OUT/$name.ogg")"
done
du -cb "$OUT"/track*.ogg | tail -1
