#!/bin/sh
# A new site folder whose tree has 9 items on the main layer and 9 below each item, down to
# the given depth (2: 9x9, 3: 9x9x9), every item a page of the page editor, shown with the
# given framework. Made the way a user makes it: "twk new-site", then the settings store.
# MODERN 1 or 0 turns the pages for phones on or off; without it they are as a new site has them.
#   bench/generator/make_tree_site.sh TWK SITE DEPTH FRAMEWORK [MODERN]
set -eu
twk=$1 site=$2 depth=$3 framework=$4 modern=${5:-}
"$twk" new-site "$site" >/dev/null

# A page text as the page editor writes it.
page() { # id title
    printf '<_h1_>%s</_h1_>\r\n<_p_>The page of %s, one of many.\r\n' "$2" "$1" >"$site/twp/$1.twp"
    printf 'A second line with <b>bold</b> words.</_p_>\r\n' >>"$site/twp/$1.twp"
}
item() { # id name
    printf 'item.%s=%s\r\npage.%s=1;0\r\n' "$1" "$2" "$1"
    page "$1" "$2"
}
setting() { # name: its value in the framework's description
    "$twk" unscramble "$site/_brc/$framework.pcc" - | tr -d '\r' | sed -n "s/^$1=//p" | head -1
}

lines=$site/tree.txt
{
    printf 'framework.frame=%s\r\n' "$framework"
    printf 'framework.type=%s\r\n' "$(setting framework.type)"
    printf 'framework.mainbodyextension=%s\r\n' "$(setting framework.mainbodyextension)"
    [ -z "$modern" ] || printf 'generator.genmodern=%s\r\n' "$modern"
    item root "Benchmark"
    for a in 1 2 3 4 5 6 7 8 9; do
        item "m$a" "Section $a"
        for b in 1 2 3 4 5 6 7 8 9; do
            item "m${a}m$b" "Topic $a.$b"
            [ "$depth" -ge 3 ] || continue
            for c in 1 2 3 4 5 6 7 8 9; do
                item "m${a}m${b}s$c" "Page $a.$b.$c"
            done
        done
    done
} >"$lines"
# The first value of a name wins when the store is read, so these lines come first.
"$twk" unscramble "$site/kvb.cfg" - >>"$lines"
"$twk" scramble "$lines" "$site/kvb.cfg"
rm "$lines"
