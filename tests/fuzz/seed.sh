#!/usr/bin/env bash
# Fills the fuzz corpora from the game's own content and tests: tests/fuzz/seed.sh CORPUS_DIR.
# Each target gets a folder; files already there (what earlier runs found) are kept.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$1

corpus() { mkdir -p "$out/$1"; echo "$out/$1"; }
# Copies files, named by their path so that seeds from different folders do not collide.
seed() {
    local dir=$1
    shift
    for file in "$@"; do
        [[ -f $file ]] && cp "$file" "$dir/$(echo "$file" | tr '/' '_')"
    done
    return 0
}
# A file cut to half its length: a damaged copy is as good a start as a whole one.
seed_cut() {
    local dir=$1
    shift
    for file in "$@"; do
        local size
        size=$(stat -c %s "$file")
        head -c $((size / 2)) "$file" >"$dir/cut_$(echo "$file" | tr '/' '_')"
    done
}

dir=$(corpus fuzz_save_reader)
printf '%s' '{"aptName":"apt_0_0","itemsList":[{"itemName":"Phone"},{"itemName":"FlatKey"}],"equpeditemsList":[],"phoneImageIndex":0,"safeState":0,"tempState":0,"apt2IsLoad":false,"apt3IsLoad":false,"apt7IsLoad":false,"finished":false}' >"$dir/initial.save"
printf '%s' '{"aptName":"apt_5","itemsList":[{"itemName":"Knife"},{"itemName":"Charge"}],"equpeditemsList":[{"itemName":"Knife"}],"phoneImageIndex":2,"safeState":3,"tempState":1,"apt2IsLoad":true,"apt3IsLoad":false,"apt7IsLoad":true,"finished":true}' >"$dir/later.save"
printf '%s' '{"finished":true,"aptName":"apt_3","version":9,"settings":{"volume":0.5}}' >"$dir/other_keys.save"

dir=$(corpus fuzz_content_loader)
seed "$dir" content/templates/*.json content/scenes/*.json tests/content/*/templates/*.json \
    tests/content/templates/*.json

dir=$(corpus fuzz_input_script)
seed "$dir" tests/e2e/*.input

dir=$(corpus fuzz_atlas_reader)
for atlas in content/*.atlas.json content/*/*.atlas.json tests/content/*/*.atlas.json; do
    # The target's only sheet is "sheet", 512x256.
    sed -E 's/"picture": *"[^"]*"/"picture": "sheet"/' "$atlas" >"$dir/$(echo "$atlas" | tr '/' '_')"
done

small_pictures=$(find content tests/content \( -name '*.png' -o -name '*.jpg' \) -size -120k | sort)
small_sounds=$(find content tests/content \( -name '*.ogg' -o -name '*.wav' \) -size -40k | sort | head -12)
dir=$(corpus fuzz_media_headers)
# shellcheck disable=SC2086
seed "$dir" $small_pictures $small_sounds
# shellcheck disable=SC2086
seed_cut "$dir" $small_sounds

dir=$(corpus fuzz_jpeg_decoders)
# The decoders are slow on big pictures: small copies of the real ones keep their encoder's ways.
for picture in $(find content tests/content -name '*.jpg' | sort | head -16); do
    if command -v convert >/dev/null; then
        convert "$picture" -resize 64x64 -quality 80 "$dir/$(echo "$picture" | tr '/' '_')"
    fi
done
# shellcheck disable=SC2086
seed "$dir" $(find tests/content -name '*.png' -size -40k | sort)

# Inputs that once failed stay in each corpus, as a start for finding their neighbours.
for regressions in tests/fuzz/regressions/*/; do
    dir=$(corpus "$(basename "$regressions")")
    cp "$regressions"/* "$dir/"
done
