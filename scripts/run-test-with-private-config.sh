#!/usr/bin/env bash
# Runs one test program with a user-defaults folder and a data folder of its
# own. CTest runs every test in a process of its own and many at once, and
# each program's tests once more together in one process; with shared
# folders, a test that stores a default or writes a library file changes
# what a test running beside it reads, or removes what it wrote. The folders
# are made below the given one and removed afterwards.
#
# On a loaded machine the leak checker's own tracer now and then crashes at
# the program's exit ("LeakSanitizer has encountered a fatal error") after
# every test passed; that run says nothing of the program, so it runs once
# more. A leak found ("detected memory leaks") or any other failure stands.
set -u
base="$1"
shift
mkdir -p "$base"
folder="$(mktemp -d "$base/run.XXXXXX")"
log="$folder.log"
attempt=0
while :; do
  mkdir -p "$folder/config" "$folder/data"
  XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data" "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  attempt=$((attempt + 1))
  if [ "$status" -eq 0 ] || [ "$attempt" -ge 2 ] || ! grep -q "LeakSanitizer has encountered a fatal error" "$log"; then
    break
  fi
  echo "== the leak checker itself failed at exit; running the program once more"
done
rm -rf "$folder" "$log"
exit "$status"
