#!/usr/bin/env bash
# Installs what the machine lacks, builds everything with the sanitizers (the
# benchmark programs too, so they keep compiling) and runs every test; then a
# short fuzzing run. Each target's files are compiled in batches (a unity
# build), several times faster from a cold cache than one file at a time.
set -euo pipefail
cd "$(dirname "$0")"

phase() {
  echo "== $1 ($(date +%T), ${SECONDS}s since start, $(df -h --output=avail . | tail -1 | tr -d ' ') free)"
}

phase "setup"
scripts/setup.sh

source scripts/ccache-env.sh
jobs="$(nproc)"

phase "configure and build"
# Line tables and function names are all a sanitizer report needs; with
# full debugging information the tree is bigger than some machines have
# free. Compressed in the objects too.
cmake -S . -B build/test -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DTARSIN_SANITIZE=ON -DTARSIN_BUILD_BENCH=ON \
  -DTARSIN_UNITY=ON -DCMAKE_CXX_FLAGS_DEBUG="-g1 -gz" -DCMAKE_C_FLAGS_DEBUG="-g1 -gz" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
cmake --build build/test -j "$jobs"

phase "tests"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 900

# Batches hide a file that uses what only the files before it included; the
# default configuration compiles each file alone, so each is parsed alone.
phase "every file compiles on its own"
TARSIN_CHECK_JOBS="$jobs" python3 scripts/check-files-compile-together.py --alone build/test .

if [ -x scripts/fuzz-smoke.sh ]; then
  phase "fuzz smoke"
  scripts/fuzz-smoke.sh
fi
phase "done"
echo "All tests passed."
