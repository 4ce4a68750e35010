#!/usr/bin/env bash
# Installs what is needed, builds the programming tool and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

# A desktop program: without a display there is nothing to show it on. Tried before anything is
# installed or built, as far as a shell can (scripts/check-display.sh says how far); the program
# tries again with the X11 library itself and says what it found in the same words.
if ! problem=$(bash scripts/check-display.sh); then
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
