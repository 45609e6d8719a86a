#!/usr/bin/env bash
# Builds the project a second time with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs its core, iCalendar and window tests
# there; the first error a sanitizer finds fails the test it was found in.
#   run-sanitized.sh <source-dir> <build-dir>
# KUMOMADO_SANITIZE_JOBS sets how many compilers and tests run at once
# (default: one per processor).
set -euo pipefail
source="$1"; build="$2"
jobs="${KUMOMADO_SANITIZE_JOBS:-$(nproc)}"
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Ninja builds the many targets below side by side; make takes several goals
# one after the other, which leaves all but one processor idle.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_CXX_FLAGS_SANITIZE=$flags" "-DCMAKE_EXE_LINKER_FLAGS_SANITIZE=-fsanitize=address,undefined" \
  "${launcher[@]}" >/dev/null

# The tests that run here, and so the only targets built: no system test
# (it runs the real program under X), no fuzzing, no package and no
# benchmark. A test needs the target it is named after, and those its
# command or its environment names (a helper, the program itself).
selection=(-LE 'system|fuzz|sanitize|package')
mapfile -t targets < <(cmake --build "$build" --target help | sed -n 's/^\([^:/ ]*\): .*/\1/p')
mapfile -t needed < <(ctest --test-dir "$build" "${selection[@]}" --show-only=json-v1 | python3 -c '
import json, os, sys
targets = set(sys.argv[1:])
needed = set()
for test in json.load(sys.stdin)["tests"]:
    words = [test["name"]] + test.get("command", [])
    for prop in test.get("properties", []):
        if prop["name"] == "ENVIRONMENT":
            words += [value.partition("=")[2] for value in prop["value"]]
    needed.update(name for name in map(os.path.basename, words) if name in targets)
print("\n".join(sorted(needed)))
' "${targets[@]}")
cmake --build "$build" -j"$jobs" --target "${needed[@]}" >/dev/null

# Leaks are not looked for: the toolkit and the font library keep what they
# allocate until the process ends.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" "${selection[@]}" -j"$jobs" --output-on-failure
