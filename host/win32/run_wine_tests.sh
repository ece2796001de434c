#!/usr/bin/env bash
# Cross-builds the Windows host into build-win32/ and runs its tests under Wine, in a fresh Wine prefix with
# the null graphics driver (no display needed). Called by scripts/test; usable on its own. Quiet unless
# something fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$root/build-win32
jobs=$(nproc)
log=$(mktemp)

wine_program=$(command -v wine || command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine_program" ] || { echo "win32: wine is not installed (scripts/setup installs it)" >&2; exit 1; }

export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/vorbel-wine.XXXXXX)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installers
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$log"
}
trap cleanup EXIT

# Runs a step with its output kept aside; shows the output when the step fails.
step() {
  local label=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    echo "win32: $label failed:" >&2
    tail -n 200 "$log" >&2
    exit 1
  fi
  grep 'warning:' "$log" >&2 || true
}

step "configuring" cmake -S "$root/host/win32" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/host/win32/toolchain-mingw64.cmake" -DCMAKE_CROSSCOMPILING_EMULATOR="$wine_program"
step "building" cmake --build "$build" -j "$jobs"

step "making the Wine prefix" wineboot -i
step "choosing the null graphics driver" "$wine_program" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
wineserver -w
wineserver -p  # stays up between the tests
# Start Wine's system processes (services, rpcss, ...) now, from a process without the tests' output pipes:
# started by a test, they would inherit its pipes and keep CTest waiting until the time-out.
"$wine_program" cmd /c exit </dev/null >/dev/null 2>&1
step "testing" ctest --test-dir "$build" --output-on-failure -j "$jobs"
