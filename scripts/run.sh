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
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY is unset): starting on a virtual screen with xvfb-run."
  exec xvfb-run -a "$exe"
fi
exec "$exe"
