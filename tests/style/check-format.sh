#!/usr/bin/env bash
# Fails when a C++ file under src/, tests/ or bench/ differs from what
# clang-format makes of it with the repository's .clang-format, and names
# each such file with the first place it differs.
#   check-format.sh <clang-format> <source-dir>
set -euo pipefail
clang_format="$1"
cd "$2"
if ! command -v "$clang_format" >/dev/null 2>&1; then
  echo "clang-format not found: scripts/install-deps.sh --test installs it" >&2
  exit 1
fi
mapfile -d '' files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if ! "$clang_format" --dry-run --Werror "${files[@]}"; then
  echo "Files above differ from clang-format's form; run clang-format -i on them." >&2
  exit 1
fi
echo "${#files[@]} files as clang-format writes them"
