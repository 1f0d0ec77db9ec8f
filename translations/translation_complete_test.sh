#!/usr/bin/env bash
# translation_complete_test.sh LUPDATE CATALOGUE.ts SOURCE_LIST [LUPDATE_OPTIONS...]
# Runs lupdate over the sources into a copy of the catalogue and fails when a text of the
# sources has no translation there yet, or the catalogue holds a text the sources lost.
set -euo pipefail
lupdate="$1"
catalogue="$2"
sources="$3"
shift 3
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
copy="$work/$(basename "$catalogue")"
cp "$catalogue" "$copy"
"$lupdate" -silent "$@" "@$sources" -ts "$copy"
if ! cmp -s "$catalogue" "$copy"; then
    echo "translation_complete: lupdate changes $(basename "$catalogue"): run the target" \
        "update_translations and translate what it adds" >&2
    diff -u "$catalogue" "$copy" | head -60 >&2
    exit 1
fi
unfinished="$(grep -c 'type="unfinished"' "$catalogue" || true)"
if [ "$unfinished" != 0 ]; then
    echo "translation_complete: $unfinished texts without translation in $(basename "$catalogue"):" >&2
    grep -B2 'type="unfinished"' "$catalogue" | grep '<source>' | head -40 >&2
    exit 1
fi
