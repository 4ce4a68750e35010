#!/usr/bin/env bash
# Installs what is needed, checks the sources' format, builds everything with AddressSanitizer and
# UBSan, runs every test, then builds the fuzz targets with clang and gives each a short pass over
# its seeds and regressions, and last runs the suite again as clang builds it in the fuzz targets'
# tree: its sanitizers and warnings see faults that GCC's miss.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
# The tree follows .clang-format; a file that does not fails at once, before anything is built.
bash scripts/check-format.sh
build=${ORVELLE_TEST_BUILD:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVELLE_SANITIZE=ON
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@"
bash scripts/fuzz.sh

# The fuzz tree's libraries are already built by clang with both sanitizers; the Windows builds of
# the radio library are the same mingw-w64 builds as above, so they are left out here.
fuzz_build=${ORVELLE_FUZZ_BUILD:-build-fuzz}
cmake --build "$fuzz_build" --parallel "$(nproc)"
ctest --test-dir "$fuzz_build" --output-on-failure --parallel "$(nproc)" --label-exclude windows "$@"
