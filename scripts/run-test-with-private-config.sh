#!/usr/bin/env bash
# Runs one test program with a user-defaults folder of its own. CTest runs
# every test in a process of its own and many at once; with one shared
# folder, a test that stores a default changes what a test running beside it
# reads. The folder is made below the given one and removed afterwards.
set -u
base="$1"
shift
mkdir -p "$base"
folder="$(mktemp -d "$base/run.XXXXXX")"
XDG_CONFIG_HOME="$folder" "$@"
status=$?
rm -rf "$folder"
exit "$status"
