#!/usr/bin/env bash
# Checks that every C++ file of ours follows the tree's .clang-format; with --fix rewrites them.
# third_party/ is vendored as it came and stays untouched. Files that carry JavaScript bodies
# (EM_JS, EM_ASM) are left out too: clang-format reads the JavaScript as C++ and breaks it
# ("===" becomes "== =").
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t with_js < <(git grep -l -E 'EM_JS|EM_ASM' -- '*.cpp' '*.h' '*.hpp' '*.cc' || true)
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc' | grep -v '^third_party/' |
  grep -v -x -F -f <(printf '%s\n' "${with_js[@]}" ""))
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/creasely-format.$$; then
  grep -o '^[^:]*:[0-9]*' /tmp/creasely-format.$$ | sort -u | head -20
  rm -f /tmp/creasely-format.$$
  echo "format: files above differ from .clang-format; run scripts/check-format.sh --fix" >&2
  exit 1
fi
rm -f /tmp/creasely-format.$$
echo "format: ${#files[@]} files follow .clang-format"
