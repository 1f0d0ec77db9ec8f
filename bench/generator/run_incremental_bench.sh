#!/bin/sh
# Runs after changes against whole runs (not run by CI), side by side in one run, on the 9x9x9
# site of make_tree_site.sh (framework "cascade"): in each round a whole run
# ("twk generate --full"), a run with nothing changed, a run after one page text was edited
# and a run after one title was renamed (each "twk generate"). Medians of RUNS rounds
# (default 7), and each kind against the whole run; then the same for kvtwg alone (without the
# designer's description writing that every "twk generate" does first).
#   bench/generator/run_incremental_bench.sh BUILD_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run_incremental_bench.sh BUILD_DIR}" && pwd)
runs=${RUNS:-7}
twk=$build/bin/twk
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
seconds() { /usr/bin/time -f "%e" -o "$work/time" "$@" >/dev/null && cat "$work/time"; }
# rename TITLE: the first item of the second layer gets TITLE (the first value of a name wins
# when the store is read, so the line goes first).
rename() {
    { printf 'item.m1m1=%s\r\n' "$1"; "$twk" unscramble "$site/kvb.cfg" -; } >"$work/cfg"
    "$twk" scramble "$work/cfg" "$site/kvb.cfg"
}

site=$work/site
"$here/make_tree_site.sh" "$twk" "$site" 3 cascade
"$twk" generate "$site"
kinds="full nothing text title kvtwg-full kvtwg-nothing kvtwg-text"
for kind in $kinds; do : >"$work/$kind"; done
for round in $(seq "$runs"); do
    seconds "$twk" generate --full "$site" >>"$work/full"
    seconds "$twk" generate "$site" >>"$work/nothing"
    printf '<_p_>Edit %s.</_p_>\r\n' "$round" >>"$site/twp/m5m5s5.twp"
    seconds "$twk" generate "$site" >>"$work/text"
    rename "Topic renamed $round"
    seconds "$twk" generate "$site" >>"$work/title"
    seconds env -C "$site" "$build/bin/kvtwg" --full >>"$work/kvtwg-full"
    seconds env -C "$site" "$build/bin/kvtwg" >>"$work/kvtwg-nothing"
    printf '<_p_>Edit %s again.</_p_>\r\n' "$round" >>"$site/twp/m5m5s5.twp"
    seconds env -C "$site" "$build/bin/kvtwg" >>"$work/kvtwg-text"
done
full=$(median <"$work/full")
echo "twk generate on the 9x9x9 cascade site, $(find "$site/html" -type f | wc -l) files," \
    "medians of $runs rounds:"
for kind in $kinds; do
    value=$(median <"$work/$kind")
    case $kind in kvtwg-*) whole=$(median <"$work/kvtwg-full") ;; *) whole=$full ;; esac
    printf '  %-16s %s s  %s x full   (runs: %s)\n' "$kind" "$value" "$(ratio "$value" "$whole")" \
        "$(tr '\n' ' ' <"$work/$kind")"
done
