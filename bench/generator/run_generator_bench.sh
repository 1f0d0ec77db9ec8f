#!/bin/sh
# Whole-process figures of kvtwg on the benchmark sites: wall time, peak memory and files
# written, for a full run and for a second run with nothing changed.
#   bench/generator/run_generator_bench.sh BUILD_DIR
set -eu
build=$(cd "${1:?usage: run_generator_bench.sh BUILD_DIR}" && pwd)
kvtwg=$build/bin/kvtwg
maker=$build/bench/generator/generator_bench_site
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY

measure() { # label site
    marker=$work/marker
    touch "$marker"
    sleep 1 # file times have a resolution of a second on some file systems
    times=$( (cd "$2" && /usr/bin/time -f "%e %M" "$kvtwg") 2>&1 | tail -1)
    written=$(find "$2/html" -type f -newer "$marker" | wc -l)
    total=$(find "$2/html" -type f | wc -l)
    set -- "$1" $times
    printf '%-22s %8s s %8s KB peak %6s of %6s files written\n' "$1" "$2" "$3" "$written" "$total"
}

for depth in 2 3; do
    site=$work/site$depth
    "$maker" "$site" "$depth"
    label=$([ "$depth" = 2 ] && echo "9x9" || echo "9x9x9")
    measure "$label full run" "$site"
    measure "$label second run" "$site"
done
