#!/usr/bin/env bash
# Installs whichever packages of scripts/packages.txt (or of the list given)
# are missing. A line "a|b" names alternatives: it is met when any of them is
# installed, else the first is installed (the tests take the office suite's
# small build or its full one, whichever the machine has).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
list="${1:-$here/packages.txt}"

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
while read -r line; do
  line="${line%%#*}"; line="${line//[[:space:]]/}"
  [ -z "$line" ] && continue
  IFS='|' read -r -a choices <<<"$line"
  met=
  for pkg in "${choices[@]}"; do
    if [ -n "$pkg" ] && installed "$pkg"; then met=1; break; fi
  done
  [ -z "$met" ] && missing+=("${choices[0]}")
done < "$list"

# Outside readers from the npm registry that tests compare with (never part
# of the product): node-typedstream reads typed streams for the platform's
# archive tests; css-tree parses the style sheets of exported books;
# citeproc formats citations beside pandoc's for the reference tests.
install_node_oracles() {
  local dir="${TARSIN_NPM_DIR:-$HOME/.cache/tarsin-npm}"
  local wanted=()
  for spec in node-typedstream@1.4.1 css-tree@3.2.1 citeproc@2.4.63; do
    [ -f "$dir/node_modules/${spec%@*}/package.json" ] || wanted+=("$spec")
  done
  [ ${#wanted[@]} -eq 0 ] && return 0
  if ! command -v npm >/dev/null; then
    echo "warning: npm is missing; the tests that read with ${wanted[*]} will fail" >&2
    return 0
  fi
  mkdir -p "$dir"
  npm install --prefix "$dir" --no-audit --no-fund --silent "${wanted[@]}" >/dev/null ||
    echo "warning: ${wanted[*]} could not be installed into $dir" >&2
}

# What the program itself runs from the npm registry: the equation
# typesetter's MathJax, bundled into the build's resources (and installed
# with them) from this folder; nothing is fetched when the program runs.
install_node_resources() {
  local dir="${TARSIN_NPM_DIR:-$HOME/.cache/tarsin-npm}"
  [ -f "$dir/node_modules/mathjax-full/package.json" ] && return 0
  if ! command -v npm >/dev/null; then
    echo "warning: npm is missing; the program will typeset no equations" >&2
    return 0
  fi
  mkdir -p "$dir"
  npm install --prefix "$dir" --no-audit --no-fund --silent mathjax-full@3.2.2 >/dev/null ||
    echo "warning: mathjax-full could not be installed into $dir" >&2
}

if [ ${#missing[@]} -eq 0 ]; then
  install_node_oracles
  install_node_resources
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_node_oracles
install_node_resources
