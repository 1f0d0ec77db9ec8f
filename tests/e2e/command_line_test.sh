#!/usr/bin/env bash
# The command-line conventions of tarnwick, kvtwg and twk, as a table of argument cases: each
# row is the program, the exit code, the stream (out or err) that must hold the text, the text,
# and the arguments; an option or argument error comes with the usage line. Every case runs in an empty folder that must stay empty: an option is
# never taken as a folder or file name.
#
#   command_line_test.sh VERSION BIN_DIR
set -u
version="$1"
bin="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/here"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# check PROGRAM EXIT STREAM TEXT ARGS...
check() {
    local program="$1" expected="$2" stream="$3" text="$4"
    shift 4
    local rc
    (cd "$work/here" && "$bin/$program" "$@" >"$work/out" 2>"$work/err")
    rc=$?
    [ "$rc" -eq "$expected" ] || fail "$program $* exited $rc, not $expected: $(cat "$work/err")"
    grep -qF -- "$text" "$work/$stream" ||
        fail "$program $*: no '$text' on std$stream: $(cat "$work/$stream")"
    if [ "$expected" -eq 2 ] && [[ $text == *option* || $text == *argument* ]]; then
        grep -q "^usage: " "$work/err" || fail "$program $*: no usage line with the error"
    fi
    [ -z "$(ls -A "$work/here")" ] || fail "$program $* left $(ls -A "$work/here")"
    rm -rf "${work:?}/here/"* "$work/here/".[!.]* 2>/dev/null
}

rows() {
    #     program  exit stream text                              arguments
    check twk      0    out    "usage: twk SUBCOMMAND"           --help
    check twk      0    out    "usage: twk SUBCOMMAND"           -h
    check twk      0    out    "usage: twk SUBCOMMAND"           help
    check twk      0    out    "twk $version"                    --version
    check twk      2    err    "unknown option '--bogus'"        --bogus
    check twk      2    err    "unexpected argument 'x'"         --version x
    check twk      0    out    "usage: twk new-site DIR"         new-site --help
    check twk      0    out    "usage: twk new-site DIR"         help new-site
    check twk      0    out    "usage: twk new-site DIR"         new-site -h
    check twk      2    err    "unknown option '--bogus'"        new-site --bogus
    check twk      2    err    "usage: twk new-site DIR"         new-site -x
    check twk      0    out    "twk $version"                    generate --version
    check twk      2    err    "option '--trust' needs a value"  publish --trust
    check twk      2    err    "unknown option '--force'"        publish --force
    check twk      2    err    "unknown subcommand 'nosuch'"     help nosuch
    check kvtwg    0    out    "usage: kvtwg"                    --help
    check kvtwg    0    out    "kvtwg $version"                  --version
    check kvtwg    2    err    "unknown option '--bogus'"        --bogus
    check kvtwg    2    err    "unexpected argument 'site'"      site
    check tarnwick 0    out    "usage: tarnwick"                 --help
    check tarnwick 0    out    "tarnwick $version"               --version
    check tarnwick 0    out    "tarnwick $version"               -style Fusion --version
    check tarnwick 0    out    "usage: tarnwick"                 -platform offscreen --help
    check tarnwick 2    err    "unknown option '--bogus'"        --bogus
    check tarnwick 2    err    "unknown option '-x'"             -x site
    check tarnwick 2    err    "unexpected argument 'b'"         a b
}

# With a display (the offscreen one) and without any.
QT_QPA_PLATFORM=offscreen rows
(
    unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
    failures=0
    rows
    check tarnwick 1 err "no display" "$work"
    exit "$failures"
) || failures=$((failures + $?))

# Every subcommand answers --help with its own usage line and exits 0.
for sub in $("$bin/twk" --help | sed -n 's/^  twk \([a-z-]*\) .*/\1/p'); do
    check twk 0 out "usage: twk $sub" "$sub" --help
done

[ "$failures" -eq 0 ] && echo "command line: all cases as expected"
exit "$failures"
