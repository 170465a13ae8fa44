#!/bin/bash
# Whole-process start figures: from exec until the console window is mapped (polled with xdotool), and
# the peak memory (/usr/bin/time -v), for the real program under Xvfb on prepared data folders, side by
# side in the same run with a bare Qt 6 window program (built here) that reads the same files.
# Scenarios: the shipped data plus 2,000 songs; the same with 2,000 songs waiting in "New/" (the start
# imports them); the shipped data plus 10,000 songs. Each figure is the median of the runs.
# Usage: bench/startup/whole-process.sh [release build folder, default build-rel] [runs, default 5]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build-rel}" && pwd)
runs=${2:-5}
program=$build/bin/versalum
. "$here/../../tests/common/xvfb-session.sh"
xvfb_require Xvfb xdotool pkg-config c++
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)"; exit 77; }
[ -x "$program" ] || { echo "no program at $program"; exit 1; }

work=$(mktemp -d)
# The runtime folder (the single-copy lock) lives in memory, as /run/user does on a desktop.
runtime=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
cleanup() {
    xvfb_stop
    rm -rf "$work" "$runtime"
}
trap cleanup EXIT

echo "building the bare window program ..."
c++ -O2 -std=c++17 -fPIC $(pkg-config --cflags Qt6Widgets) "$here/bare_window.cpp" -o "$work/bare_window" \
    $(pkg-config --libs Qt6Widgets)

# An X server of its own on a free display, as the Xvfb tests have it.
xvfb_start
export QT_QPA_PLATFORM=xcb

# runs <home> <window title> <command...>: starts it, waits until the window is mapped, ends it.
# Prints "milliseconds kilobytes".
runs_once() {
    local home=$1 title=$2
    shift 2
    local t0 t1 pid child
    t0=$(date +%s%N)
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$runtime" \
        VERSALUM_DOCUMENTS="$home/docs" /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/out.txt" 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
        kill -0 $pid 2>/dev/null || { echo "the program ended before its window showed:" >&2; cat "$work/out.txt" >&2; exit 1; }
    done
    t1=$(date +%s%N)
    child=$(pgrep -P $pid || true)
    [ -n "$child" ] && kill -TERM $child
    wait $pid 2>/dev/null || true
    echo "$(( (t1 - t0) / 1000000 )) $(awk '/Maximum resident/ {print $NF}' "$work/time.txt")"
}

real() { runs_once "$1" '^Versalum$' "$program"; }
bare() { runs_once "$1" '^Bare Window$' "$work/bare_window" "$1/docs" "$1/.config/Orvanel/Versalum.ini"; }

# A home past its first run: settings, the shipped data rolled out and the hymns unpacked.
make_home() {
    local home=$1
    mkdir -p "$home/.config/Orvanel" "$home/docs"
    printf '[Computer%%20Settings]\nFirst%%20Run=False\nX=0\nY=0\nH=1080\nW=1920\n\n' >"$home/.config/Orvanel/Versalum.ini"
    printf '[Projector%%20Settings]\nX=1920\nY=0\nH=720\nW=1280\n' >>"$home/.config/Orvanel/Versalum.ini"
    real "$home" >/dev/null
}

# add_songs <home> <count> <songs|inbox>: generated songs of four verses and a chorus, either in the
# song folder with their index lines or as import files in "New/".
add_songs() {
    local home=$1 count=$2 where=$3
    local books="$home/docs/Orvanel/Song Book V2" songs="$home/docs/Orvanel/Common Song Files V2"
    awk -v n="$count" -v where="$where" -v songs="$songs" -v inbox="$books/New" -v indexfile="$books/songV2.dta" 'BEGIN {
        for (i = 1; i <= n; i++) {
            if (where == "songs") {
                f = songs "/generated_song_" i ".txt"; title = "Generated Song " i; head = ""
                printf "%s\t[%d,0,0,G]\r\n", title, 1000 + i >> indexfile
            } else {
                f = inbox "/import_" i ".txt"; title = "Imported Song " i; head = "[" (2000 + i) ",0,0,D]\r\n"
            }
            printf "%s\r\n%s", title, head > f
            for (v = 1; v <= 4; v++)
                printf "%d. Grace and glory, mercy and peace\r\nLight of the morning, %d\r\nHope of the nations\r\nSong of the ages\r\n\r\n", v, i > f
            printf "Chorus: Praise him, praise him\r\nHoly is his name\r\n" > f
            close(f)
        }
    }'
}

# A library at rest: the first start rebuilds the records; once its files are a few seconds old, one
# more start keeps the library's fingerprint, so the measured starts find it unchanged.
settle() {
    real "$1" >/dev/null
    sleep 3
    real "$1" >/dev/null
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

report() {
    local name=$1 file=$2
    local rt rr bt br
    rt=$(awk '$1 == "real" {print $2}' "$file" | median)
    rr=$(awk '$1 == "real" {print $3}' "$file" | median)
    bt=$(awk '$1 == "bare" {print $2}' "$file" | median)
    br=$(awk '$1 == "bare" {print $3}' "$file" | median)
    printf '%-34s %8s ms %8s ms %6s %8s MB %8s MB\n' "$name" "$rt" "$bt" \
        "$(awk -v a="$rt" -v b="$bt" 'BEGIN { printf "%.2f", a / b }')" \
        "$(( rr / 1024 ))" "$(( br / 1024 ))"
}

# measure <name> <home> [template]: alternating bare and real starts; with a template the home is
# laid anew from it before every start (the start changes it).
measure() {
    local name=$1 home=$2 template=${3:-}
    local file="$work/$(echo "$name" | tr -c 'a-z0-9' _).txt"
    : >"$file"
    for _ in $(seq "$runs"); do
        if [ -n "$template" ]; then rm -rf "$home"; cp -a "$template" "$home"; fi
        echo "bare $(bare "$home")" >>"$file"
        if [ -n "$template" ]; then rm -rf "$home"; cp -a "$template" "$home"; fi
        echo "real $(real "$home")" >>"$file"
    done
    report "$name" "$file"
}

echo "preparing the data folders ..."
base=$work/base
make_home "$base"
settle "$base"

songs2k=$work/songs2k
cp -a "$base" "$songs2k"
add_songs "$songs2k" 2000 songs
settle "$songs2k"

inbox=$work/inbox-template
cp -a "$base" "$inbox"
add_songs "$inbox" 2000 inbox

songs10k=$work/songs10k
cp -a "$base" "$songs10k"
add_songs "$songs10k" 10000 songs
settle "$songs10k"

printf '%-34s %11s %11s %6s %11s %11s\n' "start until the console is mapped" "Versalum" "bare" "ratio" "peak RSS" "bare RSS"
measure "2,000 songs" "$songs2k"
measure "2,000 songs in New/ (imported)" "$work/inbox" "$inbox"
measure "10,000 songs" "$songs10k"
