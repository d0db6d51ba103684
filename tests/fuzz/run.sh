#!/usr/bin/env bash
# Builds the fuzz targets (clang, the "fuzz" preset) and runs each on its corpus:
#   tests/fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]
# Default 30 s each, every target in turn, each after replaying tests/fuzz/regressions/<target>
# (inputs that once failed, kept in the repository). Corpora grow in
# build/fuzz/tests/fuzz/corpus/<target>, findings land in build/fuzz/tests/fuzz/findings/<target>;
# any finding fails the run. For a long session run one
# target per call in the background, e.g. `nice -n 19 tests/fuzz/run.sh 3600 fuzz_save_reader &`.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-30}
shift || true
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    targets=(fuzz_save_reader fuzz_content_loader fuzz_input_script fuzz_media_headers
        fuzz_atlas_reader fuzz_jpeg_decoders)
fi

if [[ -z ${AFTERHOURS_FUZZ_NO_BUILD:-} ]]; then
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$(scripts/build-jobs.sh)"
fi

build=build/fuzz/tests/fuzz
status=0
for target in "${targets[@]}"; do
    if [[ ! -x $build/$target ]]; then
        echo "fuzz: $target was not built" >&2
        status=1
        continue
    fi
    corpus=$build/corpus/$target
    findings=$build/findings/$target
    mkdir -p "$corpus" "$findings"
    if [[ -z $(ls -A "$corpus") ]]; then
        tests/fuzz/seed.sh "$build/corpus" >/dev/null
    fi
    # What fuzzing found once is replayed first: a fault that comes back fails the run at once.
    regressions=tests/fuzz/regressions/$target
    if [[ -d $regressions ]] && ! ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
        "$build/$target" -rss_limit_mb=2048 "$regressions"/* >"$findings/regressions.txt" 2>&1; then
        echo "fuzz: $target fails on an input it failed on before; see $findings/regressions.txt" >&2
        tail -40 "$findings/regressions.txt" >&2
        status=1
        continue
    fi
    echo "== fuzz $target for ${seconds} s ($(ls "$corpus" | wc -l) inputs in its corpus)"
    # One process, bounded memory and time per input; a slow input is a finding too.
    if ! ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
        "$build/$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
        >"$findings/log.txt" 2>&1; then
        echo "fuzz: $target found a fault; see $findings/log.txt and the input beside it" >&2
        tail -40 "$findings/log.txt" >&2
        status=1
    fi
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$findings/log.txt" | tail -2 || true
done
exit $status
