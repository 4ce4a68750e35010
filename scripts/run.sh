#!/usr/bin/env bash
# Installs what is needed, builds the programming tool and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

# A desktop program: without a display there is nothing to show it on. Checked before anything is
# installed or built; the program itself tries the display for real and says so in the same words.
display_problem() {
  if [ -n "${QT_QPA_PLATFORM:-}" ]; then return 0; fi # the program checks the platform chosen
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "ORVELLE needs a graphical session: no display found (DISPLAY and WAYLAND_DISPLAY are not set)."
    return 0
  fi
  local tried=()
  if [ -n "${DISPLAY:-}" ]; then
    # A local display (":0", "unix:0.0") is a socket in /tmp/.X11-unix; a remote one is left to the program.
    if [[ "$DISPLAY" =~ ^(unix)?:([0-9]+)(\.[0-9]+)?$ ]] && [ ! -S "/tmp/.X11-unix/X${BASH_REMATCH[2]}" ]; then
      tried+=("the X11 display $DISPLAY (DISPLAY): it does not answer")
    else
      return 0
    fi
  fi
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    local socket=$WAYLAND_DISPLAY
    [[ "$socket" == /* ]] || socket="${XDG_RUNTIME_DIR:-}/$WAYLAND_DISPLAY"
    if [ -S "$socket" ]; then return 0; fi
    local why="No such file or directory"
    [ ! -e "$socket" ] || why="not a socket"
    tried+=("the Wayland display $WAYLAND_DISPLAY (WAYLAND_DISPLAY): no compositor listens at $socket ($why)")
  fi
  local said=${tried[0]}
  [ "${#tried[@]}" -lt 2 ] || said="$said; ${tried[1]}"
  echo "ORVELLE needs a graphical session: $said."
}
problem=$(display_problem)
if [ -n "$problem" ]; then
  echo "$problem" >&2
  exit 1
fi

bash scripts/install-deps.sh run
build=${ORVELLE_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVELLE_BUILD_TESTS=OFF -DORVELLE_BUILD_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)"
exe="$build/app/ORVELLE_48"
if [ ! -x "$exe" ]; then
  echo "The build did not produce $exe." >&2
  exit 1
fi
exec "$exe"
