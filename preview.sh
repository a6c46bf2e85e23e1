#!/usr/bin/env bash
# Installs what the machine lacks, builds the preview and thumbnail programs
# (optimised, without tests) and previews a document into a PDF of its first
# pages, with the thumbnail a file manager would show beside it.
#
#   ./preview.sh                          the bundled sample → build/sample/Sample.pdf
#   ./preview.sh DOCUMENT OUTPUT.pdf      any document
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"

document="${1:-$root/extensions/sample/Sample.tarsin}"
output="${2:-$root/build/sample/Sample.pdf}"
if [ $# -eq 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 [DOCUMENT OUTPUT.pdf]" >&2
  exit 2
fi

"$root/scripts/setup.sh"
source "$root/scripts/ccache-env.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARSIN_UNITY=ON \
  -DTARSIN_BUILD_TESTS=OFF -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$root/build/release" -j "$(nproc)" --target tarsin-preview tarsin-thumbnail

programs="$root/build/release/preview"
mkdir -p "$(dirname "$output")"
"$programs/tarsin-preview" "$document" "$output"
thumbnail="${output%.pdf}.png"
"$programs/tarsin-thumbnail" -s 256 "$document" "$thumbnail"
echo "Wrote $output and $thumbnail"
