#!/bin/sh
# A new site folder whose tree has 9 items on the main layer and 9 below each item, down to
# the given depth (2: 9x9, 3: 9x9x9), every item a page of the page editor, shown with the
# given framework. Made the way a user makes it: "twk new-site", then the settings store.
# Instead of a depth, the items of each layer can be given as a shape: 3x3x3, 9x9x9x3.
# MODERN 1 or 0 turns the pages for phones on or off; without it they are as a new site has them.
#   bench/generator/make_tree_site.sh TWK SITE DEPTH|SHAPE FRAMEWORK [MODERN]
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

case $depth in
2) shape="9 9" ;;
3) shape="9 9 9" ;;
*) shape=$(echo "$depth" | tr x ' ') ;;
esac
# items PARENT_ID PARENT_NUMBER LAYER COUNT...: the children of a node and theirs; node ids
# as the designer gives them (layer 1 "m3", 2 "m3m1", 3 "m3m1s2", 4 "m3m1s25").
items() {
    parent=$1 number=$2 layer=$3 count=$4
    shift 4
    for n in $(seq "$count"); do
        case $layer in 1 | 2) id=${parent}m$n ;; 3) id=${parent}s$n ;; *) id=$parent$n ;; esac
        case $layer in 1) name="Section $n" ;; 2) name="Topic $number.$n" ;; *) name="Page $number.$n" ;; esac
        item "$id" "$name"
        [ $# -eq 0 ] || (items "$id" "${number:+$number.}$n" $((layer + 1)) "$@")
    done
}

lines=$site/tree.txt
{
    printf 'framework.frame=%s\r\n' "$framework"
    printf 'framework.type=%s\r\n' "$(setting framework.type)"
    printf 'framework.mainbodyextension=%s\r\n' "$(setting framework.mainbodyextension)"
    [ -z "$modern" ] || printf 'generator.genmodern=%s\r\n' "$modern"
    item root "Benchmark"
    items "" "" 1 $shape
} >"$lines"
# The first value of a name wins when the store is read, so these lines come first.
"$twk" unscramble "$site/kvb.cfg" - >>"$lines"
"$twk" scramble "$lines" "$site/kvb.cfg"
rm "$lines"
