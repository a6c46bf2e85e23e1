#!/usr/bin/env bash
# Builds the optimised benchmark programs and runs them (all, or those named).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tarsin-ccache}"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARSIN_BUILD_TESTS=OFF \
  -DTARSIN_BUILD_BENCH=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build build/bench
if [ $# -eq 0 ]; then set -- build/bench/bench/bench_*; else set -- "${@/#/build/bench/bench/bench_}"; fi
for prog in "$@"; do echo "== $(basename "$prog")"; "$prog"; done
