#!/usr/bin/env bash
# Checks of "twk describe": default files, explicit files, trace lines, bad input.
set -u
twk="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
scrambled() { # scrambled FILE TEXT: writes TEXT (printf escapes) scrambled to FILE
    printf "$2" >"$work/plain" && "$twk" scramble "$work/plain" "$1" || fail "scramble $1"
}

site="$work/site"
mkdir "$site"
scrambled "$site/kvtw_def.ini" 'default=rowframe:body{*}|\r\nbody=genpage:Start\r\nhfg=color:#aabbcc\r\n'
scrambled "$site/kvtw.ini" 'body=genpage:Hand\r\nbody.name=Home\r\nx=color:#000000\r\n'

# Default files of the current folder: the supplement redefines BODY.
out="$(cd "$site" && "$twk" describe 2>"$work/err")" || fail "describe exited $?"
expected='#0 1 DEFAULT=body{*}|
  #1 18 BODY=Hand
    .3 22 NAME=Home
[styles]
[colors]
#2 12 HFG=#aabbcc
#4 12 X=#000000
[fonts]
[integers]
[language]
[deflanguage]
[meta_gen]
[title]'
[ "$out" = "$expected" ] || fail "default files gave:
$out"
[ "$(cat "$work/err")" = "Tarnmill::processData - Object already defined: BODY" ] ||
    fail "trace of default files: $(cat "$work/err")"

# Without kvtw.ini: the engine's open report, and the tree of the first file alone.
rm "$site/kvtw.ini"
out="$(cd "$site" && "$twk" describe 2>"$work/err")" || fail "describe without kvtw.ini exited $?"
case "$out" in "#0 1 DEFAULT=body{*}|"*"#1 18 BODY=Start"*) ;; *) fail "without kvtw.ini: $out" ;; esac
[ "$(cat "$work/err")" = "Error in FileOpen - ErrNo 2" ] || fail "missing kvtw.ini said: $(cat "$work/err")"

# Explicit files, in the order given.
scrambled "$work/a.ini" 'm=vmenu:e|\r\n'
scrambled "$work/b.ini" 'e=menuitem:p|\r\ne.bad=1\r\n'
out="$("$twk" describe "$work/a.ini" "$work/b.ini" 2>"$work/err")" || fail "two files exited $?"
[ "$(printf '%s\n' "$out" | head -3)" = "#0 7 M=e|
  #1 10 E=p|
    .3 0 BAD=1" ] || fail "two files gave: $out"
[ "$(cat "$work/err")" = "ParsedObj::processAttr - Unknown style: (E.BAD-1)" ] ||
    fail "trace of two files: $(cat "$work/err")"

expect_bad() { # expect_bad NAME ARGS...: exit 2, nothing on stdout, one "twk: " line naming NAME
    local name="$1"
    shift
    local out rc
    out="$(cd "$work" && "$twk" describe "$@" 2>"$work/err")"
    rc=$?
    [ "$rc" -eq 2 ] || fail "describe $* exited $rc, not 2"
    [ -z "$out" ] || fail "describe $* printed: $out"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "describe $* said more than one line: $(cat "$work/err")"
    case "$(cat "$work/err")" in "twk: "*"$name"*) ;; *) fail "describe $* said: $(cat "$work/err")" ;; esac
}
expect_bad "kvtw_def.ini"              # the default first file is missing
expect_bad "missing.ini" "$work/missing.ini" "$work/a.ini"
mkdir "$work/folder.ini"
expect_bad "folder.ini" "$work/folder.ini"

[ "$failures" -eq 0 ] && echo "twk describe: all checks passed"
exit "$failures"
