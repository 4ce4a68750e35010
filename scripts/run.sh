#!/usr/bin/env bash
# Installs what is needed, builds the programming tool and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
build=${ORVELLE_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVELLE_BUILD_TESTS=OFF -DORVELLE_BUILD_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)"
exe="$build/app/ORVELLE_48"
if [ ! -x "$exe" ]; then
  echo "The build did not produce $exe." >&2
  exit 1
fi
# A desktop program: without a display there is nothing to show it on. The program itself says
# so in the same words and fails; saying it here keeps the reason next to the build's output.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "ORVELLE needs a graphical session: no display found (DISPLAY and WAYLAND_DISPLAY are not set)." >&2
  exit 1
fi
exec "$exe"
