#!/usr/bin/env bash
# A package upgrade as a church meets it: version 0.1.0 installed and used (a hymnal renamed, songs imported
# with their numbers, a verse theme, an event, colour themes), then 0.1.1 installed over it with every default
# file newer, a new shipped hymn and a new colour theme, and started once. Everything the church made is
# still there, and the new hymn and theme too. Both packages are made from the build's own package; they are
# installed into a scratch root with dpkg (never into the machine), and the program runs with a temporary
# home, offscreen. Usage: test-upgrade.sh [build folder]. Exit 77 (skipped) where dpkg-deb is missing.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)

if ! command -v dpkg-deb >/dev/null; then
    echo "SKIP: dpkg-deb is missing, so no Debian package can be made here (apt-get install dpkg-dev)"
    exit 77
fi
for tool in cpack dpkg python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; ./scripts/test installs it"; exit 1; }
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

LIB=usr/lib/versalum
NEW_HYMN="Versalum Upgrade Hymn"

echo "== the package of this build, as 0.1.0 and as 0.1.1"
if ! cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1; then
    cat "$WORK/cpack.log"
    echo "FAIL: cpack could not make the package"
    exit 1
fi
dpkg-deb -R "$WORK"/out/versalum_*.deb "$WORK/v1"
cp -a "$WORK/v1" "$WORK/v2"

# repack <tree> <version> <deb>: the tree with its version set and its checksums made again.
repack() {
    sed -i "s/^Version: .*/Version: $2/" "$1/DEBIAN/control"
    if [ -e "$1/DEBIAN/md5sums" ]; then
        (cd "$1" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$1/DEBIAN/md5sums"
    fi
    dpkg-deb --root-owner-group -b "$1" "$3" >/dev/null
}
# The first version's files are two days old, as an installation made a while ago.
find "$WORK/v1/usr" -type f -exec touch -d '2 days ago' {} +
repack "$WORK/v1" 0.1.0 "$WORK/versalum_0.1.0.deb"

# A scratch root with an empty dpkg database: dpkg unpacks and upgrades there as it would on the machine.
TARGET="$WORK/root"
mkdir -p "$TARGET/var/lib/dpkg/info" "$TARGET/var/lib/dpkg/updates" "$TARGET/var/lib/dpkg/triggers"
touch "$TARGET/var/lib/dpkg/status" "$TARGET/var/lib/dpkg/available"
install_package() {
    if ! dpkg --root="$TARGET" --force-depends --force-not-root --force-script-chrootless \
        --log="$WORK/dpkg.log" -i "$1" >"$WORK/install.log" 2>&1; then
        cat "$WORK/install.log"
        echo "FAIL: dpkg could not install $(basename "$1")"
        exit 1
    fi
    installed=$(dpkg-query --admindir="$TARGET/var/lib/dpkg" -W -f='${Version}' versalum)
    [ "$installed" = "$2" ] || fail "dpkg says version '$installed' is installed, not $2"
}

HOME_DIR="$WORK/home"
DOCS="$HOME_DIR/docs/Orvanel"
mkdir -p "$HOME_DIR/config/Orvanel" "$HOME_DIR/run"
chmod 700 "$HOME_DIR/run"
# Past the first-run settings dialog, which would wait for an operator.
printf '[Computer Settings]\nFirst Run=False\n' >"$HOME_DIR/config/Orvanel/Versalum.ini"

# start <log>: one start of the installed program until its start-up is through; the messages it showed
# (answered unattended) are in the log.
start() {
    if ! env -u DISPLAY -u WAYLAND_DISPLAY HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/config" \
        XDG_DATA_HOME="$HOME_DIR/share" XDG_CACHE_HOME="$HOME_DIR/cache" XDG_RUNTIME_DIR="$HOME_DIR/run" \
        VERSALUM_DOCUMENTS="$HOME_DIR/docs" QT_QPA_PLATFORM=offscreen VERSALUM_QUIT_AFTER_START=1 \
        timeout 180 "$TARGET/usr/bin/versalum" FAST >"$1" 2>&1; then
        cat "$1"
        echo "FAIL: the installed program did not finish its start-up"
        exit 1
    fi
}

echo "== 0.1.0 installed, started, used"
install_package "$WORK/versalum_0.1.0.deb" 0.1.0
start "$WORK/start1.log"
[ -s "$DOCS/Song Book V2/songdatabase.dta" ] || fail "the first start made no song library"

# The hymnal window renames hymnal 1 (book.dta keeps its CR LF lines).
sed -i "1s/.*/St. Mark's Hymnal\r/" "$DOCS/Song Book V2/book.dta"
# Songs imported with their numbers in the three books and their keys.
mkdir -p "$DOCS/Song Book V2/New"
for i in 1 2 3 4 5 6; do
    printf 'Our Own Song %d\r\n[%d,%d,0,G]\r\n1. The first verse of our song %d\r\nits second line\r\n' \
        "$i" "$((800 + i))" "$((i % 2 ? 0 : 900 + i))" "$i" >"$DOCS/Song Book V2/New/own$i.txt"
done
start "$WORK/start2.log"
for i in 1 2 3 4 5 6; do
    grep -q "^Our Own Song $i	\[" "$DOCS/Song Book V2/songV2.dta" || fail "0.1.0 did not import Our Own Song $i"
done
# A verse theme of the church's own and a verse added to the shipped one.
printf 'Luke 24:6|He is not here, but is risen.\r\n' >"$DOCS/Versalum/Easter.vrs"
printf 'John 3:16|For God so loved the world.\r\n' >>"$DOCS/Versalum/verses.vrs"
# An event far ahead, so no start drops it as past.
printf '12/24/2099|Candlelight service at 7 PM\r\n' >>"$DOCS/Versalum/calendar.dta"
# A colour theme of its own, and a shipped one updated under its own name.
seq 1 25 | sed 's/$/\r/' >"$DOCS/Versalum/Our Colours.pal"
seq 101 125 | sed 's/$/\r/' >"$DOCS/Versalum/Default Colors\$.pal"

# What must come through the upgrade unchanged.
mkdir "$WORK/made"
for file in "Song Book V2/book.dta" "Versalum/Easter.vrs" "Versalum/verses.vrs" "Versalum/Our Colours.pal" \
    "Versalum/Default Colors\$.pal"; do
    cp "$DOCS/$file" "$WORK/made/$(basename "$file")"
done
grep -v '^$' "$DOCS/Song Book V2/songV2.dta" >"$WORK/made/songV2.dta"
sleep 2 # the new package's files are newer than every change the church made, to the second

echo "== 0.1.1: every default file newer, a new hymn, a new colour theme"
# The new hymn asks for number 801 in book 1 (the church's own song holds it) and 999 in book 2 (free).
printf '%s\t[801,999,0,D]\r\n' "$NEW_HYMN" >>"$WORK/v2/$LIB/songV2.dta"
python3 - "$WORK/v2/$LIB/filesV2" "$NEW_HYMN" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "a", zipfile.ZIP_DEFLATED) as archive:
    archive.writestr("versalum_upgrade_hymn.txt",
                     sys.argv[2] + "\r\n1. A verse the new version brings\r\nits second line\r\n")
PY
seq 201 225 | sed 's/$/\r/' >"$WORK/v2/$LIB/Harvest\$.pal"
seq 301 325 | sed 's/$/\r/' >"$WORK/v2/$LIB/Default Colors\$.pal"
find "$WORK/v2/usr" -type f -exec touch {} +
repack "$WORK/v2" 0.1.1 "$WORK/versalum_0.1.1.deb"
install_package "$WORK/versalum_0.1.1.deb" 0.1.1
cmp -s "$WORK/v2/$LIB/songV2.dta" "$TARGET/$LIB/songV2.dta" || fail "dpkg did not put the new songV2.dta in place"
start "$WORK/start4.log"

echo "== after the upgrade: what the church made, and the new shipped content"
for file in book.dta Easter.vrs verses.vrs "Our Colours.pal" "Default Colors\$.pal"; do
    found=$(find "$DOCS" -name "$file" -print -quit)
    cmp -s "$WORK/made/$file" "$found" || fail "$file was changed by the upgrade"
done
grep -qx $'12/24/2099|Candlelight service at 7 PM\r' "$DOCS/Versalum/calendar.dta" || fail "the event is gone"
cmp -s "$WORK/v2/$LIB/Harvest\$.pal" "$DOCS/Versalum/Harvest\$.pal" || fail "the new colour theme was not added"
INDEX="$DOCS/Song Book V2/songV2.dta"
# Every line the church had, in its order, then the new hymn with only the number nobody held.
grep -v '^$' "$INDEX" | head -n "$(wc -l <"$WORK/made/songV2.dta")" | cmp -s - "$WORK/made/songV2.dta" \
    || fail "the church's song index lines were changed"
[ "$(grep -c "^$NEW_HYMN	" "$INDEX")" = 1 ] || fail "the new hymn is not once in the index"
grep -q $'^'"$NEW_HYMN"$'\t\\[0,999,0,D\\]\r$' "$INDEX" || fail "the new hymn's numbers: $(grep "^$NEW_HYMN" "$INDEX")"
[ -n "$(grep -l "^$NEW_HYMN" "$DOCS/Common Song Files V2/"*.txt)" ] || fail "the new hymn's song file was not unpacked"
# The records as the console reads them: each song of the index once, with the index's numbers and key.
python3 - "$INDEX" "$DOCS/Song Book V2/songdatabase.dta" <<'PY' || fail "the song records do not match the index"
import struct, sys
index = {}
for line in open(sys.argv[1], encoding="cp1252", newline="").read().split("\r\n"):
    if "\t" in line:
        title, bracket = line.split("\t", 1)
        n1, n2, n3, key = bracket.strip("[]").split(",")
        index[title.rstrip()] = (int(n1), int(n2), int(n3), "" if key == "-" else key)
data = open(sys.argv[2], "rb").read()
records = {}
for at in range(0, len(data) - len(data) % 272, 272):
    title = data[at + 2:at + 102].decode("cp1252").rstrip()
    numbers = struct.unpack("<3h", data[at + 254:at + 260])
    records.setdefault(title, []).append(numbers + (data[at + 260:at + 270].decode("cp1252").strip(),))
bad = [t for t in index if records.get(t) != [index[t]]]
for title in bad[:5]:
    print(f"  {title}: index {index[title]}, records {records.get(title)}")
sys.exit(1 if bad or len(records) != len(index) else 0)
PY
grep -q "^message: 1 new hymn from the program's update was added to your library:" "$WORK/start4.log" \
    || fail "the upgrade did not say what it added"
grep -q "not on the hard drive\|been added" "$WORK/start4.log" && fail "the upgrade start said: $(grep '^message' "$WORK/start4.log")"
ls "$DOCS/Versalum/Backups/"*_shipped-merge*.zip >/dev/null 2>&1 || fail "no snapshot was taken before the merge"

echo "== a second start of 0.1.1 changes nothing and says nothing"
cp "$INDEX" "$WORK/merged.dta"
start "$WORK/start5.log"
cmp -s "$INDEX" "$WORK/merged.dta" || fail "the second start changed the song index"
grep -q '^message:' "$WORK/start5.log" && fail "the second start said: $(grep '^message' "$WORK/start5.log")"

if [ "$failures" -ne 0 ]; then
    echo "$failures upgrade check(s) failed"
    exit 1
fi
echo "the upgrade kept what the church made"
