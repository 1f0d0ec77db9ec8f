#!/usr/bin/env bash
# End-to-end checks of the twk command line: scramble round trips, bad input handling, and
# twk generate writing the site description only when something it is made from changed.
set -u
twk="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every byte value, plus a size past one write chunk.
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(256)) * 500)' >"$work/in.bin"
"$twk" scramble "$work/in.bin" "$work/s.bin" || fail "scramble exit $?"
cmp -s "$work/in.bin" "$work/s.bin" && fail "scrambled output equals input"
"$twk" unscramble "$work/s.bin" "$work/out.bin" || fail "unscramble exit $?"
cmp -s "$work/in.bin" "$work/out.bin" || fail "round trip through files differs"

# Standard input and output.
"$twk" scramble - - <"$work/in.bin" | "$twk" unscramble - "$work/piped.bin" || fail "pipe exit"
cmp -s "$work/in.bin" "$work/piped.bin" || fail "round trip through a pipe differs"

expect_bad() { # expect_bad WORD ARGS...: exit 2, one "twk: " line naming WORD
    local word="$1"
    shift
    local err rc
    err="$("$twk" "$@" 2>&1 >/dev/null)"
    rc=$?
    [ "$rc" -eq 2 ] || fail "twk $* exited $rc, not 2"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "twk $* printed more than one line: $err"
    case "$err" in "twk: "*"$word"*) ;; *) fail "twk $* said: $err" ;; esac
}
expect_bad "missing.bin" scramble "$work/missing.bin" "$work/x.bin"
[ -e "$work/x.bin" ] && fail "output written for a missing input"
expect_bad "nodir" scramble "$work/in.bin" "$work/nodir/x.bin"
[ -z "$(ls -A "$work" | grep -v -e in.bin -e s.bin -e out.bin -e piped.bin)" ] ||
    fail "stray files left: $(ls -A "$work")"
expect_bad "frobnicate" frobnicate
"$twk" --help | grep -q "scramble IN OUT" || fail "--help does not list scramble"

# A write of the description replaces its record (a new file), so the record's identity shows
# whether one took place.
site="$work/site"
unset DISPLAY WAYLAND_DISPLAY
"$twk" new-site "$site" >/dev/null || fail "new-site exit $?"
generate() {
    "$twk" generate "$@" >/dev/null 2>"$work/err.txt" || fail "generate $*: $(cat "$work/err.txt")"
}
identity() { stat -c '%d %i %s %y %z' "$@"; }
description() { "$twk" unscramble "$1/kvtw_def.ini" -; }
# set_root SITE TITLE: the settings file gets the root title (the first value of a name wins).
set_root() {
    { printf 'item.root=%s\r\n' "$2"; "$twk" unscramble "$1/kvb.cfg" -; } >"$work/cfg"
    "$twk" scramble "$work/cfg" "$1/kvb.cfg"
}
# fresh_description SITE: the description a write without a record makes of a copy of SITE.
fresh_description() {
    rm -rf "$work/fresh"
    cp -a "$1" "$work/fresh"
    rm -f "$work/fresh/.kvtw_def.record" "$work/fresh/kvtw_def.ini"
    generate "$work/fresh"
    description "$work/fresh"
}
record="$site/.kvtw_def.record"
generate "$site"
[ -f "$record" ] || fail "no record after twk generate"
before=$(identity "$record" "$site/kvtw_def.ini")
# What a killed designer left is swept all the same.
leftovers="$site/.kvb.cfg.0123456789abcdef $site/twp/.m1.twp.0123456789abcdef"
for leftover in $leftovers; do : >"$leftover"; done
generate "$site"
[ "$(identity "$record" "$site/kvtw_def.ini")" = "$before" ] ||
    fail "the description was written again though nothing changed"
for leftover in $leftovers; do [ -e "$leftover" ] && fail "$leftover was not swept"; done

before=$(identity "$record")
set_root "$site" "Renamed root"
generate "$site"
[ "$(identity "$record")" != "$before" ] || fail "a changed setting left the record as it was"
description "$site" | grep -q "^title=title:Renamed root" ||
    fail "a changed setting is not described"
[ "$(description "$site")" = "$(fresh_description "$site")" ] ||
    fail "the description after a changed setting differs from a fresh one"

# A damaged record: a write as without one, which leaves a whole record.
head -c 40 "$record" >"$work/half" && cat "$work/half" >"$record"
generate "$site"
[ "$(tail -c 6 "$record")" = "3:end" ] || fail "a damaged record was trusted"

# A change right after the record, in place, of the same size and with the old modification
# time: seen all the same.
before=$(identity "$record")
"$twk" unscramble "$site/kvb.cfg" - | sed 's/^item.root=Renamed root/item.root=Changed root/' \
    >"$work/cfg"
"$twk" scramble "$work/cfg" "$work/cfg.scrambled"
touch -r "$site/kvb.cfg" "$work/stamp"
cat "$work/cfg.scrambled" >"$site/kvb.cfg"
touch -m -r "$work/stamp" "$site/kvb.cfg"
generate "$site"
description "$site" | grep -q "^title=title:Changed root" ||
    fail "a change in the same second was missed"
[ "$(identity "$record")" != "$before" ] || fail "the record was not written again"

[ "$failures" -eq 0 ] && echo "twk cli: all checks passed"
exit "$failures"
