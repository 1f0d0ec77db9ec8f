#!/bin/sh
# Runs after changes against whole runs (not run by CI), side by side in one run:
# - on the 9x9x9 site of make_tree_site.sh (framework "cascade"), in each round: a whole run
#   into empty output folders, Hugo building the same pages (make_hugo_site.sh), a whole run
#   over the last output ("twk generate --full"), a run with nothing changed, a run after one
#   page text was edited and a run after one title was renamed (each "twk generate"); then
#   the same for kvtwg alone (without the designer's description writing that every
#   "twk generate" does first); each kind against the whole run;
# - the peak memory (maximum resident size) of every run;
# - the growth curve: whole runs, runs with nothing changed and after one page text edit of
#   twk generate and of kvtwg on the 3x3x3, 9x9x9 and 9x9x9x3 trees.
# Medians of RUNS rounds (default 7). Without Hugo (scripts/setup --bench) its line is left out.
#   bench/generator/run_incremental_bench.sh BUILD_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run_incremental_bench.sh BUILD_DIR}" && pwd)
runs=${RUNS:-7}
twk=$build/bin/twk
kvtwg=$build/bin/kvtwg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
# timed KIND COMMAND...: the wall time in seconds (to the microsecond) goes to the file KIND,
# the peak memory in KB to KIND.memory.
timed() {
    kind=$1
    shift
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$work/memory" "$@" >/dev/null
    end=$(date +%s%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", (b - a) / 1e9 }' >>"$work/$kind"
    cat "$work/memory" >>"$work/$kind.memory"
}
empty_output() { # site
    rm -rf "$1"/html/_twg/* "$1"/html/_twt/* "$1"/html/_twm/* "$1"/html/default.htm* \
        "$1"/html/index.htm* "$1"/html/sitemap.xml "$1"/html/robots.txt
}
# edit SITE TEXT: one page text of the site gets one paragraph more.
edit() { printf '<_p_>%s</_p_>\r\n' "$2" >>"$1/twp/m1m1s1.twp"; }
# rename SITE TITLE: the first item of the second layer gets TITLE (the first value of a name
# wins when the store is read, so the line goes first).
rename() {
    { printf 'item.m1m1=%s\r\n' "$2"; "$twk" unscramble "$1/kvb.cfg" -; } >"$work/cfg"
    "$twk" scramble "$work/cfg" "$1/kvb.cfg"
}
# report TITLE WHOLE KIND...: medians of each kind against the median of WHOLE.
report() {
    title=$1 whole=$(median <"$work/$2")
    shift 2
    echo "$title, medians of $runs rounds:"
    for kind in "$@"; do
        value=$(median <"$work/$kind")
        printf '  %-18s %8.4f s  %6s x whole  %3d MB peak   (runs: %s)\n' "$kind" "$value" \
            "$(ratio "$value" "$whole")" $(($(median <"$work/$kind.memory") / 1024)) \
            "$(tr '\n' ' ' <"$work/$kind" | sed 's/\([0-9]*\.[0-9][0-9][0-9]\)[0-9]*/\1/g')"
    done
}
start_files() { for kind in "$@"; do : >"$work/$kind" && : >"$work/$kind.memory"; done; }

site=$work/site
"$here/make_tree_site.sh" "$twk" "$site" 3 cascade
"$twk" generate "$site" >/dev/null
hugo_kinds=""
if command -v hugo >/dev/null; then
    "$here/make_hugo_site.sh" "$work/hugo-site" 3
    hugo_kinds="hugo"
fi
kinds="empty $hugo_kinds full nothing text title kvtwg-full kvtwg-nothing kvtwg-text"
start_files $kinds
for round in $(seq "$runs"); do
    empty_output "$site"
    timed empty "$twk" generate "$site"
    if [ -n "$hugo_kinds" ]; then
        rm -rf "$work/hugo-site/public"
        timed hugo hugo --quiet -s "$work/hugo-site" -d "$work/hugo-site/public"
    fi
    timed full "$twk" generate --full "$site"
    timed nothing "$twk" generate "$site"
    edit "$site" "Edit $round."
    timed text "$twk" generate "$site"
    rename "$site" "Topic renamed $round"
    timed title "$twk" generate "$site"
    timed kvtwg-full env -C "$site" "$kvtwg" --full
    timed kvtwg-nothing env -C "$site" "$kvtwg"
    edit "$site" "Edit $round again."
    timed kvtwg-text env -C "$site" "$kvtwg"
done
files=$(find "$site/html" -type f | wc -l)
report "twk generate on the 9x9x9 cascade site ($files files)" full empty $hugo_kinds full \
    nothing text title
[ -z "$hugo_kinds" ] || echo "  whole run into empty folders / hugo: $(ratio \
    "$(median <"$work/empty")" "$(median <"$work/hugo")")"
report "kvtwg alone on the same site" kvtwg-full kvtwg-full kvtwg-nothing kvtwg-text

echo "growth curve (cascade, whole = twk generate --full / kvtwg --full):"
for shape in 3x3x3 9x9x9 9x9x9x3; do
    grown=$work/grown
    rm -rf "$grown"
    "$here/make_tree_site.sh" "$twk" "$grown" "$shape" cascade
    "$twk" generate "$grown" >/dev/null
    start_files whole nothing text kvtwg-whole kvtwg-nothing kvtwg-text
    for round in $(seq "$runs"); do
        timed whole "$twk" generate --full "$grown"
        timed nothing "$twk" generate "$grown"
        edit "$grown" "Edit $round."
        timed text "$twk" generate "$grown"
        timed kvtwg-whole env -C "$grown" "$kvtwg" --full
        timed kvtwg-nothing env -C "$grown" "$kvtwg"
        edit "$grown" "Edit $round again."
        timed kvtwg-text env -C "$grown" "$kvtwg"
    done
    report "  $shape ($(ls "$grown/twp" | wc -l) pages, $(find "$grown/html" -type f | wc -l) files)" \
        whole whole nothing text
    report "  $shape, kvtwg alone" kvtwg-whole kvtwg-whole kvtwg-nothing kvtwg-text
done
