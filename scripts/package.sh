#!/usr/bin/env bash
# Builds the Debian package kumomado_<version>_<arch>.deb from a Release build.
#   bash scripts/package.sh [BUILD_DIR [OUT_DIR]]
# BUILD_DIR (default build) is configured in Release when it holds no build
# yet, and must be a Release build when it does; the package lands in OUT_DIR
# (default BUILD_DIR/package), and its path is the last line printed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$build/package}

bash scripts/install-deps.sh
if ! command -v dpkg-shlibdeps >/dev/null; then
  echo "package.sh: dpkg-shlibdeps is missing (Debian package dpkg-dev)" >&2
  exit 1
fi
if [ -f "$build/CMakeCache.txt" ]; then
  type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
  if [ "$type" != Release ]; then
    echo "package.sh: $build is a ${type:-plain} build; the package is made from a Release build" >&2
    exit 1
  fi
else
  # A folder of its own for the package: CPack's install builds only what
  # is installed, not the tests.
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
fi
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target kumomado kumomado_desktop_files >&2

mkdir -p "$out"
out=$(cd "$out" && pwd)
# CPack stages the install in a folder of its own under out, so that two
# runs with different out folders never meet.
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
deb=$(ls -t "$out"/kumomado_*.deb | head -n 1)
echo "$deb"
