#!/usr/bin/env bash
# End-to-end checks of the twk command line: scramble round trips and bad input handling.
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

[ "$failures" -eq 0 ] && echo "twk cli: all checks passed"
exit "$failures"
