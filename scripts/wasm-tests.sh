#!/usr/bin/env bash
# Runs the wasm tests (build/web/creasely_web_tests.js) under node, split into one GoogleTest
# shard per core, each in a node process of its own with its own temporary folder. Arguments go
# to every shard (--gtest_filter=..., --gtest_brief=1). Prints each shard's summary, and the whole
# log of a shard that failed; exits 0 only when every shard passed.
#
#   scripts/wasm-tests.sh --gtest_brief=1
#   WASM_TEST_SHARDS=1 scripts/wasm-tests.sh --gtest_filter='TextLayout*'
# --help: the comment above, without its marks.
case "${1:-}" in -h | --help) sed -n '2,/^# --help:/{/^# --help:/d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."
TESTS=build/web/creasely_web_tests.js
[ -f "$TESTS" ] || { echo "wasm-tests: $TESTS is not built (scripts/build-web.sh)"; exit 1; }
SHARDS=${WASM_TEST_SHARDS:-$(nproc)}
# Short folder names: a few tests bound the length of log lines that carry a temporary path.
work=$(mktemp -d /tmp/cwt.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The cases the arguments select, to check that the shards ran each of them exactly once.
expected=$(node "$TESTS" "$@" --gtest_list_tests | grep -c '^  ' || true)
pids=()
for ((shard = 0; shard < SHARDS; shard++)); do
  mkdir -p "$work/$shard"
  GTEST_TOTAL_SHARDS=$SHARDS GTEST_SHARD_INDEX=$shard TMPDIR="$work/$shard" TEST_TMPDIR="$work/$shard/" \
    node "$TESTS" "$@" >"$work/shard$shard.log" 2>&1 &
  pids+=($!)
done
status=0
ran=0
for ((shard = 0; shard < SHARDS; shard++)); do
  log="$work/shard$shard.log"
  if ! wait "${pids[$shard]}"; then
    status=1
    cat "$log"
    echo "shard $((shard + 1))/$SHARDS failed"
  else
    count=$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' "$log")
    ran=$((ran + ${count:-0}))
  fi
done
if [ "$status" = 0 ] && [ "$ran" != "$expected" ]; then
  # Shards that ignored their share (GTEST_* not reaching the program) run a case twice or more.
  echo "wasm tests: the shards ran $ran cases, the filter selects $expected"
  status=1
fi
[ "$status" = 0 ] && echo "wasm tests: $ran cases passed in $SHARDS node processes"
exit $status
