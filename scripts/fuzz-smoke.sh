#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each one for
# a short time (FUZZ_SECONDS, 20 by default) from the seed corpus in
# fuzz/corpus/<target>. Findings (crash-*, timeout-*, leak-*) are left in
# build/fuzz/findings. Run a single target longer with, for example:
#   FUZZ_SECONDS=600 scripts/fuzz-smoke.sh xml_unarchiver
# Every fuzz/<name>.cpp is a target; with no names given, all of them run.
# FUZZ_JOBS limits the parallel compile jobs on a shared machine (all cores by
# default).
# A target's own libFuzzer flags, one a line ("#" starts a comment), are in
# fuzz/<name>.options when it has any.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-20}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

source scripts/ccache-env.sh
# Optimised for speed, with line tables for readable reports; files compiled
# in batches as in the test build. The reading targets spend most of their
# time in the XML reader and the sanitizer's allocator: -O2 runs the same
# inputs in a fifth to a third less time than -O1.
flags="-O2 -gline-tables-only -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja \
  -DCMAKE_BUILD_TYPE=None -DTARSIN_BUILD_FUZZ=ON -DTARSIN_BUILD_TESTS=OFF \
  -DTARSIN_UNITY=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build build/fuzz -j "${FUZZ_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

mkdir -p build/fuzz/findings
# What the code under test writes (its log, settings, caches) goes into the
# fuzz build's own home, never the user's.
export XDG_DATA_HOME="$PWD/build/fuzz/home/data" XDG_CONFIG_HOME="$PWD/build/fuzz/home/config" \
       XDG_CACHE_HOME="$PWD/build/fuzz/home/cache" QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for target in "${targets[@]}"; do
  corpus="$(mktemp -d)"   # the run adds inputs; the seeds in the tree stay as they are
  trap 'rm -rf "$corpus" "$corpus.log"' EXIT
  cp fuzz/corpus/"$target"/* "$corpus"/
  dict=()
  if [ -f fuzz/"$target".dict ]; then dict=(-dict=fuzz/"$target".dict); elif [ -f fuzz/xml.dict ] && [[ "$target" == xml_* ]]; then dict=(-dict=fuzz/xml.dict); fi
  options=()
  if [ -f fuzz/"$target".options ]; then
    while read -r flag; do [ -n "$flag" ] && options+=("$flag"); done < <(sed 's/#.*//' fuzz/"$target".options)
  fi
  echo "== fuzz_$target for ${seconds}s"
  # The fuzzer's own status decides: a finding (crash, leak, timeout,
  # memory) fails the run. libFuzzer separates the input count from "DONE"
  # and "cov:" with a tab.
  status=0
  build/fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    "${dict[@]}" "${options[@]}" -artifact_prefix=build/fuzz/findings/"$target"- -print_final_stats=1 "$corpus" \
    >"$corpus.log" 2>&1 || status=$?
  grep -E "^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|==|SUMMARY|ERROR|INFO: Running)" "$corpus.log" || true
  rm -rf "$corpus" "$corpus.log"
  if [ "$status" -ne 0 ]; then
    echo "fuzz_$target found a fault (status $status): see build/fuzz/findings/$target-*"
    exit 1
  fi
  trap - EXIT
done
