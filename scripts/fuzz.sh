#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in a tree of their own, then runs each for a
# short fixed number of runs over its seeds and regression files. Any crash, sanitizer report or
# broken property fails the script and leaves the input that caused it in the build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ORVELLE_FUZZ_BUILD:-build-fuzz}
scale=${ORVELLE_FUZZ_SCALE:-1} # more runs for a longer look: ORVELLE_FUZZ_SCALE=100
testdata=tests/testdata

# target: runs, longest input, and the folders of its seeds and regression files. Every folder
# named here must be in the repository and hold files: a missing one fails the pass rather than
# leaving a target to run without the inputs it is meant to start from.
# Targets that write and reread files get fewer runs, to keep the pass short.
declare -A runs=(
    [ini]=600 [payloads]=1500 [program_file]=6000 [reply]=20000
    [list_files]=600 [registration]=5000 [upgrade]=600 [radio]=400 [reply_link]=1500
)
declare -A maxlen=(
    [ini]=4096 [payloads]=4096 [program_file]=20480 [reply]=1024
    [list_files]=4096 [registration]=4096 [upgrade]=65536 [radio]=1024 [reply_link]=65
)
declare -A seeds=(
    [ini]="$testdata/ini/fixtures data/language"
    [payloads]="$testdata/ini/fixtures $testdata/ini/expected fuzz/regressions/payloads"
    [program_file]="fuzz/seeds/program_file fuzz/regressions/program_file"
    [reply]="fuzz/seeds/reply fuzz/regressions/reply"
    [list_files]="data/language fuzz/regressions/list_files"
    [registration]="fuzz/seeds/registration fuzz/regressions/registration"
    [upgrade]="fuzz/seeds/upgrade fuzz/regressions/upgrade"
    [radio]="fuzz/seeds/radio"
    [reply_link]="fuzz/seeds/reply_link fuzz/regressions/reply_link"
)
missing=0
for name in "${!seeds[@]}"; do
    for d in ${seeds[$name]}; do
        if [ ! -d "$d" ] || [ -z "$(find "$d" -type f -print -quit)" ]; then
            echo "fuzz_$name: its seed folder $d is missing or empty" >&2
            missing=$((missing + 1))
        fi
    done
done
# A folder of seeds or regressions beside the fuzz targets that no target reads is a mistake too.
for d in fuzz/seeds/* fuzz/regressions/*; do
    [ -d "$d" ] || continue
    name=$(basename "$d")
    case " ${seeds[$name]:-} " in
    *" $d "*) ;;
    *)
        echo "$d is read by no fuzz target" >&2
        missing=$((missing + 1))
        ;;
    esac
done
[ "$missing" -eq 0 ] || exit 1

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVELLE_BUILD_FUZZ=ON \
    -DORVELLE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target orvelle_fuzz_all

out="$build/fuzz/runs"
rm -rf "$out"
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LD_LIBRARY_PATH="$PWD/$build/tests/radiobridge/driver${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"

pids=()
names=()
for name in "${!seeds[@]}"; do
    read -r -a dirs <<<"${seeds[$name]}"
    mkdir -p "$out/$name/corpus"
    # The first folder receives what the run finds; the seeds and regressions are only read.
    "$build/fuzz/fuzz_$name" -runs=$((runs[$name] * scale)) -max_len="${maxlen[$name]}" -seed=1 -rss_limit_mb=4096 -timeout=60 \
        -artifact_prefix="$out/$name/" "$out/$name/corpus" "${dirs[@]}" >"$out/$name/log" 2>&1 &
    pids+=($!)
    names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        echo "fuzz_${names[$i]}: $(grep -Eo 'Done [0-9]+ runs in [0-9]+ second\(s\)' "$out/${names[$i]}/log" | tail -1)"
    else
        failed=$((failed + 1))
        echo "fuzz_${names[$i]}: FAILED; the log follows and the input is in $out/${names[$i]}/" >&2
        tail -n 40 "$out/${names[$i]}/log" >&2
    fi
done
passed=$((${#pids[@]} - failed))
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
