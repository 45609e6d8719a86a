#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one of them.
#   run-fuzz.sh <build-dir> <target> <seconds> [extra libFuzzer options...]
# The seed corpus in tests/fuzz/corpus/<name> is copied into a work corpus in
# the build folder, which grows run by run; a crash or a broken property
# leaves its input there as crash-* and fails the run.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"; target="$2"; seconds="$3"; shift 3
name="${target#fuzz_}"

cmake -S "$here/harness" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "$target" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null

work="$build/corpus/$name"
mkdir -p "$work" "$build/artifacts"
cp -n "$here/corpus/$name"/* "$work"/ 2>/dev/null || true
cd "$build"
exec "./$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/$name-" "$@" "$work"
