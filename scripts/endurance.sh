#!/usr/bin/env bash
# The full long runs of the real game, headless on real SQLite stores (CTest runs short ones):
#   kill:    the game playing at a player's pace is killed with SIGKILL at 1,000 random moments;
#            after each, every value last reported saved must be in the store, which must open
#            cleanly, and the game must resume on the saved level;
#   shop:    the same 1,000 kills on a player busy with the shop and the offers: track and theme
#            selections, unlocks, offers taken and declined, the end sequences of offer levels;
#            after each, the store as the kill left it must hold exactly one selected track and
#            theme with the index naming it, every reveal behind the saved level, every level;
#   damaged: 10,000 damaged stores (random bytes, header fields, truncations, wrong kinds and
#            out-of-range values for every key), each starting the game and playing a level:
#            no crash, no hang, every readable value kept;
#   soak:    one game through 10,000 levels with random presses, wrong orders, shakes, skips:
#            resident memory flat after warm-up (growth under 1 MB), the saved level always the
#            level in play.
#
#   ./scripts/endurance.sh              # all four, full size
#   ./scripts/endurance.sh soak 2000    # one of them, another size
#
# The damaged-store run keeps out-of-range saved levels below 100000: a saved level near 2^31
# makes the level search fold back by 190 some eleven million times (minutes at start-up).
# SANE_LEVELS= ./scripts/endurance.sh damaged lets such numbers in.
# --help: the comment above, without its marks.
case "${1:-}" in -h | --help) sed -n '2,/^# --help:/{/^# --help:/d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j"$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target creasely-endurance
TOOL=build/release/tests/creasely-endurance
WORK="${TMPDIR:-/tmp}/creasely-endurance-$$"
run() {
  case "$1" in
    kill) "$TOOL" kill --runs "${2:-1000}" --max-delay-ms 1500 --dir "$WORK/kill" ;;
    shop) "$TOOL" kill --shop --runs "${2:-1000}" --max-delay-ms 1500 --dir "$WORK/shop" ;;
    damaged) "$TOOL" damaged --stores "${2:-10000}" --jobs "$(( $(nproc) < 4 ? $(nproc) : 4 ))" ${SANE_LEVELS---sane-level-numbers} --dir "$WORK/damaged" ;;
    soak) "$TOOL" soak --levels "${2:-10000}" --warmup 400 --dir "$WORK/soak" ;;
    *) echo "endurance: kill, shop, damaged or soak"; exit 2 ;;
  esac
}
status=0
if [ $# -gt 0 ]; then
  run "$@" 2> >(grep -v '^\[warning\] music' >&2) || status=1
else
  for mode in kill shop damaged soak; do run "$mode" 2> >(grep -v '^\[warning\] music' >&2) || status=1; done
fi
rm -rf "$WORK"
exit $status
