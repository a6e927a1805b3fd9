#!/usr/bin/env bash
# Fails, naming the files and lines, when a C++ source differs from the house
# style in .clang-format. To fix: clang-format-14 -i FILE...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# The style was set with version 14 (Debian 12): other versions format some lines differently.
format=$(command -v clang-format-14 || true)
[ -n "$format" ] || { echo "check-format: clang-format-14 is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find bench engine fileio fuzz jni kmer sequence tests text -name '*.cpp' -o -name '*.h')
fi
"$format" --dry-run --Werror "${files[@]}"
echo "check-format: ${#files[@]} files in the house style"
