#!/bin/sh
# Whole-process figures of the generator (not run by CI), side by side in one run:
# - a site of a 9x9 and a 9x9x9 tree (made with "twk new-site" and the settings store, shown
#   with the framework "cascade") generated with "twk generate" into empty output folders,
#   against Hugo building the same pages with a menu of the top sections and of the current
#   section on every page;
# - a second "twk generate" with nothing changed against the full run, with the files it wrote;
# - peak memory of kvtwg in a full run;
# - the output of both trees for every shipped framework, and of the 9x9 tree with varied page
#   texts (vary_page_texts.py), against a reference engine built from a revision of this
#   repository: it must be the same to the byte (diff -r).
# Times are medians of RUNS runs (default 5).
#   bench/generator/run_generator_bench.sh BUILD_DIR [REFERENCE_REVISION]
# REFERENCE_REVISION defaults to e0592d1, the engine before its speed work; a reference kvtwg
# already built can be given as REFERENCE_KVTWG instead.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: run_generator_bench.sh BUILD_DIR [REFERENCE_REVISION]}" && pwd)
revision=${2:-e0592d1}
runs=${RUNS:-5}
twk=$build/bin/twk
kvtwg=$build/bin/kvtwg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
command -v hugo >/dev/null || { echo "hugo is missing: scripts/setup --bench"; exit 1; }

reference=${REFERENCE_KVTWG:-}
if [ -z "$reference" ]; then
    echo "building the reference kvtwg of $revision"
    mkdir "$work/reference"
    git -C "$root" archive "$revision" | tar -x -C "$work/reference"
    cmake -S "$work/reference" -B "$work/reference/build" -G Ninja >/dev/null
    cmake --build "$work/reference/build" -j 6 --target kvtwg >/dev/null
    reference=$work/reference/build/bin/kvtwg
fi

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# Wall time and peak memory (KB) of a command: "seconds kilobytes".
timed() { /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null && cat "$work/time"; }
empty_output() { # site
    rm -rf "$1"/html/_twg/* "$1"/html/_twt/* "$1"/html/default.htm* "$1"/html/index.htm*
}
label() { [ "$1" = 2 ] && echo "9x9" || echo "9x9x9"; }

for depth in 2 3; do
    site=$work/site$depth
    hugo_site=$work/hugo$depth
    "$here/make_tree_site.sh" "$twk" "$site" "$depth" cascade
    "$here/make_hugo_site.sh" "$hugo_site" "$depth"
    : >"$work/full" && : >"$work/hugo" && : >"$work/second" && : >"$work/memory"
    for _ in $(seq "$runs"); do
        empty_output "$site"
        timed "$twk" generate "$site" | cut -d' ' -f1 >>"$work/full"
        rm -rf "$hugo_site/public"
        timed hugo --quiet -s "$hugo_site" -d "$hugo_site/public" | cut -d' ' -f1 >>"$work/hugo"
        touch "$work/marker"
        sleep 0.05
        timed "$twk" generate "$site" | cut -d' ' -f1 >>"$work/second"
        empty_output "$site"
        (cd "$site" && timed "$kvtwg") | cut -d' ' -f2 >>"$work/memory"
    done
    touch "$work/marker"
    sleep 0.05
    "$twk" generate "$site"
    written=$(find "$site/html" -type f -newer "$work/marker" | wc -l)
    total=$(find "$site/html" -type f | wc -l)
    pages=$(find "$hugo_site/public" -name '*.html' | wc -l)
    full=$(median <"$work/full") hugo=$(median <"$work/hugo") second=$(median <"$work/second")
    memory=$(median <"$work/memory")
    echo "$(label "$depth") ($pages pages), medians of $runs runs:"
    echo "  twk generate, full run     $full s   (runs: $(tr '\n' ' ' <"$work/full"))"
    echo "  hugo, same pages           $hugo s   (runs: $(tr '\n' ' ' <"$work/hugo"))"
    echo "  full run / hugo            $(ratio "$full" "$hugo")"
    echo "  twk generate, no change    $second s   (runs: $(tr '\n' ' ' <"$work/second"))"
    echo "  no change / full run       $(ratio "$second" "$full")"
    echo "  files written, no change   $written of $total"
    echo "  kvtwg peak memory          $((memory / 1024)) MB"
done

status=0
# compare FRAMEWORK DEPTH [varied]: generates a site and the same site with the reference.
compare() {
    site=$work/compare
    rm -rf "$site" "$site.reference"
    "$here/make_tree_site.sh" "$twk" "$site" "$2" "$1"
    what="$1 $(label "$2")"
    if [ -n "${3:-}" ]; then
        python3 "$here/vary_page_texts.py" "$site/twp"
        what="$what with varied page texts"
    fi
    "$twk" generate "$site"
    cp -a "$site" "$site.reference"
    empty_output "$site.reference"
    (cd "$site.reference" && "$reference")
    if diff -r "$site/html" "$site.reference/html" >"$work/diff"; then
        echo "output of $what: the same as the reference"
    else
        echo "output of $what: DIFFERS from the reference"
        head -20 "$work/diff"
        status=1
    fi
}
frameworks=$(ls "$work/site2/_brc" | sed -n 's/\.pcg$//p')
for framework in $frameworks; do
    compare "$framework" 2
    compare "$framework" 3
    compare "$framework" 2 varied
done
exit $status
