#!/bin/sh
# Whole-process figures of the generator (not run by CI), side by side in one run:
# - a site of a 9x9 and a 9x9x9 tree (made with "twk new-site" and the settings store, shown
#   with the framework "cascade") generated with "twk generate" into empty output folders,
#   against Hugo building the same pages with a menu of the top sections and of the current
#   section on every page;
# - a second "twk generate" with nothing changed against the full run, with the files it wrote;
# - the added cost of the pages for phones (on in a new site): the 9x9x9 site's full run and
#   no-change run with them against the same site with them off (goal: at most +40 %);
# - the same figures for the developers' own 9x9x9 site (generator_bench_site), run by kvtwg;
# - peak memory of kvtwg in a full run;
# - the output of both trees for every shipped framework, and of the 9x9 tree with varied page
#   texts (vary_page_texts.py), with the pages for phones off, against a reference engine
#   built from a revision of this repository: it must be the same to the byte (diff -r); with
#   them on, the two specified variants must still be the same to the byte.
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
    rm -rf "$1"/html/_twg/* "$1"/html/_twt/* "$1"/html/_twm/* "$1"/html/default.htm* \
        "$1"/html/index.htm* "$1"/html/sitemap.xml "$1"/html/robots.txt
}
label() { [ "$1" = 2 ] && echo "9x9" || echo "9x9x9"; }

# measure NAME SITE HUGO_SITE GENERATOR...: full runs, runs with nothing changed and Hugo on
# the same pages, side by side; GENERATOR... is the command that generates SITE.
measure() {
    name=$1 site=$2 hugo_site=$3
    shift 3
    : >"$work/full" && : >"$work/hugo" && : >"$work/second" && : >"$work/memory"
    for _ in $(seq "$runs"); do
        empty_output "$site"
        timed "$@" | cut -d' ' -f1 >>"$work/full"
        rm -rf "$hugo_site/public"
        timed hugo --quiet -s "$hugo_site" -d "$hugo_site/public" | cut -d' ' -f1 >>"$work/hugo"
        touch "$work/marker"
        sleep 0.05
        timed "$@" | cut -d' ' -f1 >>"$work/second"
        empty_output "$site"
        timed env -C "$site" "$kvtwg" | cut -d' ' -f2 >>"$work/memory"
    done
    touch "$work/marker"
    sleep 0.05
    "$@" >/dev/null
    written=$(find "$site/html" -type f -newer "$work/marker" | wc -l)
    total=$(find "$site/html" -type f | wc -l)
    pages=$(find "$hugo_site/public" -name '*.html' | wc -l)
    full=$(median <"$work/full") hugo=$(median <"$work/hugo") second=$(median <"$work/second")
    memory=$(median <"$work/memory")
    echo "$name (hugo: $pages pages), medians of $runs runs:"
    echo "  full run                   $full s   (runs: $(tr '\n' ' ' <"$work/full"))"
    echo "  hugo, same pages           $hugo s   (runs: $(tr '\n' ' ' <"$work/hugo"))"
    echo "  full run / hugo            $(ratio "$full" "$hugo")"
    echo "  run with nothing changed   $second s   (runs: $(tr '\n' ' ' <"$work/second"))"
    echo "  no change / full run       $(ratio "$second" "$full")"
    echo "  files written, no change   $written of $total"
    echo "  kvtwg peak memory          $((memory / 1024)) MB"
    last_full=$full last_second=$second
}

for depth in 2 3; do
    "$here/make_tree_site.sh" "$twk" "$work/site$depth" "$depth" cascade
    "$here/make_hugo_site.sh" "$work/hugo$depth" "$depth"
    measure "twk generate, $(label "$depth") cascade" "$work/site$depth" "$work/hugo$depth" \
        "$twk" generate "$work/site$depth"
done
# The pages for phones: the same 9x9x9 site with them off, against the run above with them on.
on_full=$last_full on_second=$last_second
"$here/make_tree_site.sh" "$twk" "$work/site3off" 3 cascade 0
measure "twk generate, 9x9x9 cascade, pages for phones off" "$work/site3off" "$work/hugo3" \
    "$twk" generate "$work/site3off"
echo "pages for phones, 9x9x9 cascade (goal: full run at most +40 %):"
echo "  full run, on / off         $(ratio "$on_full" "$last_full")   ($on_full s / $last_full s)"
echo "  no change, on / off        $(ratio "$on_second" "$last_second")   ($on_second s / $last_second s)"
# The developers' own site: the classic frame layout written as a description, run by kvtwg.
"$build/bench/generator/generator_bench_site" "$work/own" 3
measure "kvtwg, the developers' 9x9x9 site" "$work/own" "$work/hugo3" env -C "$work/own" "$kvtwg"

status=0
# same_as_reference SITE WHAT: SITE generated already; generates a copy with the reference.
same_as_reference() {
    rm -rf "$1.reference"
    cp -a "$1" "$1.reference"
    empty_output "$1.reference"
    (cd "$1.reference" && "$reference")
    if diff -r "$1/html" "$1.reference/html" >"$work/diff"; then
        echo "output of $2: the same as the reference"
    else
        echo "output of $2: DIFFERS from the reference"
        head -20 "$work/diff"
        status=1
    fi
}
# classic_as_reference SITE WHAT: SITE generated with the pages for phones on; its specified
# variants against those of the reference copy (made by same_as_reference).
classic_as_reference() {
    for variant in _twg _twt; do
        if ! diff -r "$1/html/$variant" "$1.reference/html/$variant" >"$work/diff"; then
            echo "output of $2 with the pages for phones: $variant DIFFERS from the reference"
            head -20 "$work/diff"
            status=1
            return
        fi
    done
    echo "output of $2 with the pages for phones: _twg and _twt the same as the reference"
}
# compare FRAMEWORK DEPTH [varied]
compare() {
    site=$work/compare
    rm -rf "$site"
    "$here/make_tree_site.sh" "$twk" "$site" "$2" "$1" 0
    what="$1 $(label "$2")"
    if [ -n "${3:-}" ]; then
        python3 "$here/vary_page_texts.py" "$site/twp"
        what="$what with varied page texts"
    fi
    "$twk" generate "$site"
    same_as_reference "$site" "$what"
    # The same site with the pages for phones on.
    printf 'generator.genmodern=1\r\n' >"$work/on.txt"
    "$twk" unscramble "$site/kvb.cfg" - >>"$work/on.txt"
    "$twk" scramble "$work/on.txt" "$site/kvb.cfg"
    "$twk" generate "$site"
    classic_as_reference "$site" "$what"
}
frameworks=$(ls "$work/site2/_brc" | sed -n 's/\.pcg$//p')
for framework in $frameworks; do
    compare "$framework" 2
    compare "$framework" 3
    compare "$framework" 2 varied
done
same_as_reference "$work/own" "the developers' 9x9x9 site"
exit $status
