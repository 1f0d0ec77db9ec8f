#!/bin/sh
# Checks the Debian package as a distribution would, on its files unpacked into a throwaway
# root: lintian (no error or warning, every binary hardened, no ldconfig in the maintainer
# scripts), the dependencies, the AppStream metainfo, the desktop entry, the manual pages,
# the icons, the shell completions and that no folder is empty.
#   package_check.sh PACKAGE.deb
#   package_check.sh --build BUILD_DIR     makes the package from the build tree first
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "package_check: $*"
    failures=$((failures + 1))
}

if [ "$1" = "--build" ]; then
    build=$2
    # lintian can tell fortification from the binaries only where the compiler found a call
    # to check; whether every source was compiled with it, the build's commands tell.
    unhardened=$(awk '/"command"/ && !(/-D_FORTIFY_SOURCE=2/ && /-fstack-protector-strong/)' \
        "$build/compile_commands.json" | head -n 3)
    [ -z "$unhardened" ] || fail "compiled without fortification or stack protector: $unhardened"
    (cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) ||
        { cat "$work/cpack.log"; echo "package_check: cpack failed"; exit 1; }
    set -- "$work"/cpack/*.deb
fi
deb=$1
[ -f "$deb" ] || { echo "package_check: no package $deb"; exit 1; }
version=$(dpkg-deb -f "$deb" Version)

# lintian at the default level must be silent; of its informational tags, those about the
# hardening of the binaries count too (but for fortification, see above).
lintian --display-info "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" || true
cat "$work/lintian.txt"
if grep -v 'hardening-no-fortify-functions' "$work/lintian.txt" |
    grep -E '^(E|W): |^I: [^ ]+: hardening-' >/dev/null; then
    fail "lintian reports problems (above)"
fi
grep -v 'root privileges' "$work/lintian.err" >&2 || true
case $(dpkg-deb -f "$deb" Depends) in
*libc6*) ;;
*) fail "the package names no dependency on the C library: '$(dpkg-deb -f "$deb" Depends)'" ;;
esac
# Publishing loads libcurl by name, so only the added dependency brings it.
case $(dpkg-deb -f "$deb" Depends) in
*libcurl*) ;;
*) fail "the package names no dependency on libcurl: '$(dpkg-deb -f "$deb" Depends)'" ;;
esac

root="$work/root"
dpkg -x "$deb" "$root"
share="$root/usr/share"

id=org.tarnwick.Tarnwick
metainfo="$share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli rejects $id.metainfo.xml"
grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "the metainfo has no release of the package version $version"
[ -f "$share/applications/$id.desktop" ] || fail "no desktop entry $id.desktop for the metainfo"
# Each screenshot is one of the help page's pictures that the package ships.
for picture in $(sed -n 's|.*<image>.*/help/pictures/\([^<]*\)</image>.*|\1|p' "$metainfo"); do
    [ -f "$share/tarnwick/site/help/pictures/$picture" ] ||
        fail "the screenshot $picture is not among the help pictures of the package"
done
[ "$(grep -c '<image>' "$metainfo")" -gt 0 ] || fail "the metainfo has no screenshots"

for entry in "$share"/applications/*.desktop; do
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $(basename "$entry")"
done
grep -q '^Keywords=' "$share/applications/$id.desktop" || fail "the desktop entry has no Keywords"

for page in tarnwick kvtwg twk; do
    file="$share/man/man1/$page.1.gz"
    if [ ! -f "$file" ]; then
        fail "no manual page $page(1)"
        continue
    fi
    warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings on $page(1): $warnings"
done

[ -f "$share/icons/hicolor/scalable/apps/tarnwick.svg" ] || fail "no scalable icon"
for size in 16 32 48 64 128 256; do
    icon="$share/icons/hicolor/${size}x$size/apps/tarnwick.png"
    file -b "$icon" 2>/dev/null | grep -q "PNG image data, $size x $size," ||
        fail "no $size px icon: $(file -b "$icon" 2>&1)"
done

bash -n "$share/bash-completion/completions/twk" || fail "the bash completion does not parse"
[ -f "$share/zsh/vendor-completions/_twk" ] || fail "no zsh completion"
[ -f "$share/fish/vendor_completions.d/twk.fish" ] || fail "no fish completion"

doc="$share/doc/tarnwick"
[ -f "$doc/copyright" ] || fail "no copyright file"
# The maintainer and the home page are one setting each, the same in every file that names them.
maintainer=$(dpkg-deb -f "$deb" Maintainer)
homepage=$(dpkg-deb -f "$deb" Homepage)
grep -qxF "Upstream-Contact: $maintainer" "$doc/copyright" ||
    fail "the copyright file names another contact than the maintainer '$maintainer'"
zcat "$doc/changelog.gz" | grep -qF " -- $maintainer  " ||
    fail "the changelog names another maintainer than '$maintainer'"
grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo" ||
    fail "the metainfo names another home page than '$homepage'"
# The programs make the folders a site starts with empty; the package ships none.
empty=$(find "$root" -type d -empty)
[ -z "$empty" ] || fail "the package holds empty folders: $empty"
if [ "$failures" -gt 0 ]; then
    echo "package_check: $failures problems in $(basename "$deb")"
    exit 1
fi
echo "package_check: $(basename "$deb") ok"
