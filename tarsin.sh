#!/usr/bin/env bash
# Installs what the machine lacks, builds the program tarsin (optimised,
# without tests) and opens a document in its window: the bundled sample, or
# the documents given. Without a display it says so and leaves the window
# alone: ./preview.sh draws the pages into a PDF instead.
#
#   ./tarsin.sh                  the bundled sample
#   ./tarsin.sh DOCUMENT...      any documents (packages, RTF, DOCX, OPML, text)
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"

if [ $# -eq 0 ]; then
  set -- "$root/extensions/sample/Sample.tarsin"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can open." >&2
  echo "./preview.sh draws the sample's pages into build/sample/Sample.pdf instead." >&2
  exit 1
fi

"$root/scripts/setup.sh"
source "$root/scripts/ccache-env.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARSIN_UNITY=ON \
  -DTARSIN_BUILD_TESTS=OFF -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$root/build/release" -j "$(nproc)" --target tarsin

exec "$root/build/release/app/tarsin" "$@"
