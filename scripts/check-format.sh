#!/usr/bin/env bash
# Fails when a C or C++ source file differs from .clang-format, naming the files. The whole tree is
# kept formatted, so checking every tracked file is the same as checking the changed ones, and a
# clone needs no base commit to know what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
# One clang-format after another takes most of the check's time, so the files are shared out over
# every processor, a few to each run; each run prints the names of the files that differ. Sorting
# keeps the list in the order the files are listed in, whichever run finished first.
mapfile -t unformatted < <(
    printf '%s\0' "${files[@]}" |
        xargs -0 -r -n 8 -P "$(nproc)" sh -c '
            for f; do
                clang-format --style=file "$f" | cmp -s - "$f" || printf "%s\n" "$f"
            done' sh |
        LC_ALL=C sort
)
if [ "${#unformatted[@]}" -gt 0 ]; then
    echo "These files differ from .clang-format (run: clang-format -i FILE):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
