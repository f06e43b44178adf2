#!/usr/bin/env bash
# The C++ sources as .clang-format lays them out: lists each file that differs and fails.
# `tools/format-check.sh --fix` formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$format" ] || { echo "format-check: clang-format-14 is not installed (tools/install-deps.sh)" >&2; exit 1; }
# Files with JavaScript inside EM_JS or EM_ASM are left as written: the formatter takes
# that JavaScript for C++ and breaks it ("() => {" becomes "() = > {").
mapfile -t files < <(git ls-files '*.h' '*.cpp' '*.inl' | grep -v '/node_modules/' |
  xargs grep -L 'EM_JS\|EM_ASM')
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
differ=()
for f in "${files[@]}"; do
  "$format" --dry-run -Werror "$f" >/dev/null 2>&1 || differ+=("$f")
done
if ((${#differ[@]})); then
  printf '%s\n' "${differ[@]}" >&2
  echo "format-check: ${#differ[@]} of ${#files[@]} files differ from .clang-format; tools/format-check.sh --fix formats them" >&2
  exit 1
fi
echo "format-check: ${#files[@]} files as .clang-format lays them out"
