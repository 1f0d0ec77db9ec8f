#!/bin/sh
# The same tree as make_tree_site.sh as a Hugo site: sections and pages with the same texts,
# every page showing a menu of the top sections and one of its own section's pages.
#   bench/generator/make_hugo_site.sh SITE DEPTH
set -eu
site=$1 depth=$2
mkdir -p "$site/content" "$site/layouts/_default" "$site/layouts/partials"
cat >"$site/hugo.toml" <<'TOML'
baseURL = "http://localhost/"
title = "Benchmark"
disableKinds = ["taxonomy", "term", "RSS", "sitemap", "robotsTXT", "404"]
TOML
cat >"$site/layouts/partials/menus.html" <<'HTML'
<nav class="top">{{ range .Site.Sections }}<a href="{{ .RelPermalink }}">{{ .Title }}</a> {{ end }}</nav>
<nav class="section">{{ with .CurrentSection }}{{ range .Pages }}<a href="{{ .RelPermalink }}">{{ .Title }}</a> {{ end }}{{ end }}</nav>
HTML
for layout in single list; do
    cat >"$site/layouts/_default/$layout.html" <<'HTML'
<!DOCTYPE html><html><head><title>{{ .Site.Title }} - {{ .Title }}</title></head>
<body>{{ partial "menus.html" . }}<main>{{ .Content }}</main></body></html>
HTML
done
cp "$site/layouts/_default/list.html" "$site/layouts/index.html"

page() { # file title id
    printf -- '---\ntitle: "%s"\n---\n# %s\n\nThe page of %s, one of many.\nA second line with **bold** words.\n' \
        "$2" "$2" "$3" >"$1"
}
page "$site/content/_index.md" "Benchmark" root
for a in 1 2 3 4 5 6 7 8 9; do
    mkdir -p "$site/content/m$a"
    page "$site/content/m$a/_index.md" "Section $a" "m$a"
    for b in 1 2 3 4 5 6 7 8 9; do
        id=m${a}m$b
        if [ "$depth" -lt 3 ]; then
            page "$site/content/m$a/$id.md" "Topic $a.$b" "$id"
            continue
        fi
        mkdir -p "$site/content/m$a/$id"
        page "$site/content/m$a/$id/_index.md" "Topic $a.$b" "$id"
        for c in 1 2 3 4 5 6 7 8 9; do
            page "$site/content/m$a/$id/${id}s$c.md" "Page $a.$b.$c" "${id}s$c"
        done
    done
done
