#!/usr/bin/env bash
# Installs what the machine lacks, builds the preview and thumbnail programs
# (optimised, without tests) and runs them on the bundled sample document:
# build/sample/Sample.pdf holds its first pages, build/sample/Sample.png is
# the thumbnail a file manager shows.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
source scripts/ccache-env.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARSIN_UNITY=ON -DTARSIN_BUILD_TESTS=OFF \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build build/release -j "$(nproc)" --target tarsin-preview tarsin-thumbnail

mkdir -p build/sample
build/release/extensions/preview/tarsin-preview extensions/sample/Sample.tarsin build/sample/Sample.pdf
build/release/extensions/preview/tarsin-thumbnail -s 256 extensions/sample/Sample.tarsin build/sample/Sample.png
echo "Wrote build/sample/Sample.pdf and build/sample/Sample.png"
