#!/usr/bin/env bash
# Installs what is missing, builds Kumomado in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target kumomado
exec ./build/src/kumomado
