#!/usr/bin/env bash
# Installs what is needed, checks the sources' format, builds everything with AddressSanitizer and
# UBSan, runs every test (while clang builds the fuzz targets and the suite in a tree of its own),
# gives each fuzz target a short pass over its seeds and regressions, and last runs the suite again
# as clang builds it: its sanitizers and warnings see faults that GCC's miss.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
# The tree follows .clang-format; a file that does not fails at once, before anything is built.
bash scripts/check-format.sh
build=${ORVELLE_TEST_BUILD:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVELLE_SANITIZE=ON
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen

# The clang tree (the fuzz targets, and the suite once more) builds while the GCC tree's tests run:
# no test depends on the machine's speed, and much of the tests' time is spent waiting. Its output
# goes to a log; what is more than progress (a warning, an error) is shown once it has finished.
fuzz_build=${ORVELLE_FUZZ_BUILD:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVELLE_BUILD_FUZZ=ON \
    -DORVELLE_BUILD_BENCHMARKS=OFF >/dev/null
clang_log="$fuzz_build/clang-build.log"
cmake --build "$fuzz_build" --parallel "$(nproc)" >"$clang_log" 2>&1 &
clang_build=$!
tests=0
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@" || tests=$?
clang=0
wait "$clang_build" || clang=$?
grep -Ev '^\[[0-9]+/[0-9]+\] ' "$clang_log" || true
[ "$tests" -eq 0 ] || exit "$tests"
if [ "$clang" -ne 0 ]; then
    echo "The clang tree did not build (its log: $clang_log)." >&2
    exit "$clang"
fi
echo "clang tree built"
bash scripts/fuzz.sh

# The Windows builds of the radio library are the same mingw-w64 builds as above, so they are left
# out here.
ctest --test-dir "$fuzz_build" --output-on-failure --parallel "$(nproc)" --label-exclude windows "$@"
