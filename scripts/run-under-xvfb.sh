#!/usr/bin/env bash
# Runs a command with an X server of its own: starts Xvfb on a free display
# (it picks one and tells us), points DISPLAY and Qt at it, and stops it
# when the command ends, whatever the command's outcome. The command's
# settings and data folders are new ones, removed with the server.
# TARSIN_XVFB_SCREEN sets the screen (WIDTHxHEIGHTxDEPTH; 1024x768x24 by default).
set -euo pipefail
fifo_dir="$(mktemp -d)"
trap 'kill "${xvfb_pid:-0}" 2>/dev/null || true; rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/display"
# A key repeats only after a minute held: on a loaded machine a key's
# release may come late, and the server would type the letter again.
Xvfb -displayfd 3 -screen 0 "${TARSIN_XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset -ardelay 60000 -arinterval 1000 \
  3>"$fifo_dir/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r display_number <"$fifo_dir/display"
export DISPLAY=":$display_number"
export QT_QPA_PLATFORM=xcb
# No desktop: the accent colour and the theme are the defaults.
unset XDG_CURRENT_DESKTOP
# Settings of the run's own: what a test (or a test that crashed) stores
# never reaches the user's settings or the next test.
mkdir -p "$fifo_dir/config" "$fifo_dir/data"
export XDG_CONFIG_HOME="$fifo_dir/config"
# The library too: a test that adds a colour or a style set must not leave
# it for the next run, nor meet what another test left.
export XDG_DATA_HOME="$fifo_dir/data"
"$@"
