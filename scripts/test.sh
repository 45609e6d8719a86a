#!/usr/bin/env bash
# Installs what is missing, builds Kumomado and runs every test through CTest.
# The window tests run offscreen; the system tests start their own Xvfb,
# openbox and tray host, so no display is needed here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
# Warnings fail the build here (CI runs this script): none may land.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKUMOMADO_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
