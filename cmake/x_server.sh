#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb), so that no other test's window covers its window, moves
# its pointer or takes its input. Usage: x_server.sh [--screen WIDTHxHEIGHTxDEPTH] command [arguments...]
#
# The server picks a free display itself and writes its number once it takes connections (-displayfd):
# servers started side by side never race for a number, and the command never starts before its server.
# It never resets: by default Xvfb resets each time its last client leaves (a tool looking for a window
# before the program has connected) and drops a program connecting meanwhile.
set -euo pipefail

screen=1920x1200x24
if [[ "${1:-}" == --screen ]]; then
  screen=$2
  shift 2
fi

log=$(mktemp /tmp/vorbel-xvfb.XXXXXX)
exec {ready}< <(exec Xvfb -displayfd 1 -screen 0 "$screen" -nolisten tcp -noreset 2>"$log")
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$log"' EXIT

display=
if ! read -r -t 60 -u "$ready" display || [[ -z "$display" ]]; then
  echo "x_server.sh: Xvfb did not start:" >&2
  cat "$log" >&2
  exit 1
fi
export DISPLAY=:$display
# Not exec: the trap stops the server once the command ends.
"$@"
