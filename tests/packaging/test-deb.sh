#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree and checks what a user would get from it:
# the files, the control fields, the program answering --version from an unpacked copy, the menu entry, the
# AppStream data, and lintian. Usage: test-deb.sh [build folder]. Exit 77 (skipped) where dpkg-deb is missing.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)

if ! command -v dpkg-deb >/dev/null; then
    echo "SKIP: dpkg-deb is missing, so no Debian package can be made here (apt-get install dpkg-dev)"
    exit 77
fi
for tool in cpack dpkg-shlibdeps desktop-file-validate appstreamcli lintian; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; ./scripts/test installs it"; exit 1; }
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")

echo "== cpack -G DEB"
if ! cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1; then
    cat "$WORK/cpack.log"
    echo "FAIL: cpack could not make the package"
    exit 1
fi
DEB=$(ls "$WORK"/out/versalum_*.deb)
echo "made $(basename "$DEB") ($(du -h "$DEB" | cut -f1))"

echo "== contents (dpkg-deb -c)"
dpkg-deb -c "$DEB" >"$WORK/contents"
# Owner and path of each entry; a link shows as "path -> target".
awk '{ print $2 }' "$WORK/contents" >"$WORK/owners"
sed -E 's/^([^ ]+ +){5}//' "$WORK/contents" >"$WORK/names"
expected=(
    "./usr/bin/versalum -> ../lib/versalum/versalum"
    "./usr/lib/versalum/versalum"
    "./usr/share/applications/versalum.desktop"
    "./usr/share/metainfo/org.orvanel.versalum.metainfo.xml"
    "./usr/share/icons/hicolor/scalable/apps/versalum.svg"
    "./usr/share/man/man1/versalum.1.gz"
    "./usr/share/doc/versalum/copyright"
    "./usr/share/doc/versalum/changelog.gz"
)
for size in 16 22 24 32 48 64 128 256 512; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/versalum.png")
done
# Every shipped default file, and the manual whenever the build has made it.
while IFS= read -r -d '' file; do
    expected+=("./usr/lib/versalum/$(basename "$file")")
done < <(find "$ROOT/data" -maxdepth 1 -type f -print0)
[ -e "$BUILD/bin/Versalum Manual.pdf" ] && expected+=("./usr/lib/versalum/Versalum Manual.pdf")
for path in "${expected[@]}"; do
    grep -qxF -- "$path" "$WORK/names" || fail "the package lacks $path"
done
if grep -qvx 'root/root' "$WORK/owners"; then fail "entries not owned by root/root"; fi
if grep -q '^\./usr/local' "$WORK/names"; then fail "the package installs into /usr/local"; fi

echo "== control fields"
# Each field read once into a variable: no pipe that a short read could break.
field() { dpkg-deb -f "$DEB" "$1"; }
package=$(field Package) version=$(field Version) architecture=$(field Architecture) section=$(field Section)
priority=$(field Priority) maintainer=$(field Maintainer) homepage=$(field Homepage) depends=$(field Depends)
description=$(field Description)
[ "$package" = versalum ] || fail "Package is '$package'"
[ "$version" = "$VERSION" ] || fail "Version is '$version', the project is $VERSION"
[ "$architecture" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$architecture'"
[ "$section" = misc ] || fail "Section is '$section'"
[ "$priority" = optional ] || fail "Priority is '$priority'"
[[ "$maintainer" =~ ^[^\<\>]+\ \<[^@\ ]+@[^\>\ ]+\>$ ]] || fail "Maintainer '$maintainer' is no 'name <email>'"
[[ "$homepage" == https://* ]] || fail "Homepage is '$homepage'"
# The run-time libraries come from dpkg-shlibdeps, with versions.
for library in libqt6widgets6 libqt6network6 libzip4 libc6; do
    [[ ", $depends," == *", $library "* ]] || fail "Depends lacks $library: $depends"
done
[ "${description%%$'\n'*}" = 'songs, Bible verses and announcements on the church projector' ] \
    || fail "Description starts '${description%%$'\n'*}'"
[ "$(wc -l <<<"$description")" -gt 3 ] || fail "the Description has no long text"

echo "== unpacked (dpkg -x) and started with --version"
dpkg -x "$DEB" "$WORK/root"
HOME_DIR="$WORK/home"
mkdir "$HOME_DIR"
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$HOME_DIR" XDG_RUNTIME_DIR="$HOME_DIR/run" \
    "$WORK/root/usr/bin/versalum" --version) || fail "versalum --version exited with $?"
[ "$output" = "Versalum $VERSION" ] || fail "versalum --version printed '$output'"
[ -z "$(ls -A "$HOME_DIR")" ] || fail "versalum --version wrote into the home folder: $(ls -A "$HOME_DIR")"
gzip -t "$WORK/root/usr/share/man/man1/versalum.1.gz" || fail "the manual page is no valid gzip file"

echo "== desktop-file-validate, appstreamcli validate"
desktop-file-validate "$WORK/root/usr/share/applications/versalum.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net --pedantic "$WORK/root/usr/share/metainfo/org.orvanel.versalum.metainfo.xml" \
    || fail "the AppStream data is not valid"
# The release notes of a version name that version.
grep -q "<release version=\"$VERSION\"" "$WORK/root/usr/share/metainfo/org.orvanel.versalum.metainfo.xml" \
    || fail "the AppStream data has no release $VERSION"
changes=$(zcat "$WORK/root/usr/share/doc/versalum/changelog.gz")
[[ "$changes" == "versalum ($VERSION) "* ]] || fail "the changelog does not start with version $VERSION"

echo "== lintian"
# Errors and warnings fail; the informational tags that remain are explained in packaging/NOTES.md.
if lintian --fail-on error,warning --display-info "$DEB" >"$WORK/lintian.log" 2>&1; then
    grep -v '^running with root privileges' "$WORK/lintian.log" || true
else
    cat "$WORK/lintian.log"
    fail "lintian found errors or warnings"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures packaging check(s) failed"
    exit 1
fi
echo "the package is complete"
