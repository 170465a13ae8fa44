#!/bin/sh
# The console on made-up songs and the shipped Bible at its classic size, enlarged to a full-HD screen, at the
# largest interface font, and at scale factors 1.5 and 2, on a real X server: screenshots for review.
# Usage: tests/console/xvfb-console-sizes.sh <build-folder> [output-folder]   (XVFB_DISPLAY picks the display)
set -eu
build=${1:?build folder}
out=${2:-/tmp}
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../common/xvfb-session.sh"
xvfb_require Xvfb import
xvfb_home
xvfb_session 1920x1080
export VERSALUM_SOURCE_DATA="$here/../../data"
shot() {
    name=$1
    shift
    in_session "$build/tests/console_preview" --bible --show "$@" >/dev/null 2>&1 &
    preview=$!
    sleep 4
    import -window root "$out/console-$name.png"
    kill "$preview"
    wait "$preview" 2>/dev/null || true
}
shot classic
shot full-hd --size 1920x1080
shot full-hd-scripture --size 1920x1080 --scripture
shot largest-font --font 12
export QT_SCALE_FACTOR=1.5
shot scale-1.5 --size 1280x720
export QT_SCALE_FACTOR=2
shot scale-2
unset QT_SCALE_FACTOR
echo "screenshots in $out/console-*.png"
