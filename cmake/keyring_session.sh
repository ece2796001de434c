#!/usr/bin/env bash
# Runs a command on a D-Bus session of its own, with an unlocked gnome-keyring whose keyrings live in a
# temporary folder, so tests that keep secrets run side by side without seeing each other's entries.
set -euo pipefail

if [[ "${1:-}" != --inside ]]; then
  exec dbus-run-session -- bash "${BASH_SOURCE[0]}" --inside "$@"
fi
shift

home=$(mktemp -d /tmp/vorbel-keyring.XXXXXX)
trap 'rm -rf "$home"' EXIT
# The daemon's control socket goes under XDG_RUNTIME_DIR: one of its own keeps two daemons apart. An empty
# password would make it prompt, so it gets one.
eval "$(printf '%s' vorbel-test | HOME="$home" XDG_DATA_HOME="$home" XDG_RUNTIME_DIR="$home" \
  gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
# Not exec: the trap removes the folder once the command ends; the daemon ends with the session bus.
"$@"
