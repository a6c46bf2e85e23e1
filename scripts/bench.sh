#!/usr/bin/env bash
# Builds the optimised benchmark programs and runs them (all, or those named).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/setup.sh scripts/bench-packages.txt
source scripts/ccache-env.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARSIN_BUILD_TESTS=OFF \
  -DTARSIN_BUILD_BENCH=ON -DTARSIN_UNITY=ON \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
if [ $# -eq 0 ]; then
  cmake --build build/bench -j "$(nproc)"
  set -- build/bench/bench/bench_*
else
  cmake --build build/bench -j "$(nproc)" --target "${@/#/bench_}"
  set -- "${@/#/build/bench/bench/bench_}"
fi
for prog in "$@"; do echo "== $(basename "$prog")"; "$prog"; done
