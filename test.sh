#!/usr/bin/env bash
# Installs what the machine lacks, builds everything with the sanitizers and
# runs every test; then checks that the benchmarks still build (optimised).
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh

source scripts/ccache-env.sh
jobs="$(nproc)"

cmake -S . -B build/test -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DTARSIN_SANITIZE=ON \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
cmake --build build/test -j "$jobs"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 900

cmake -S . -B build/bench -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DTARSIN_BUILD_TESTS=OFF -DTARSIN_BUILD_BENCH=ON \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
cmake --build build/bench -j "$jobs"

if [ -x scripts/fuzz-smoke.sh ]; then
  scripts/fuzz-smoke.sh
fi
echo "All tests passed."
