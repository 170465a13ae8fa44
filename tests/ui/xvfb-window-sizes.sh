#!/bin/sh
# The service order beside the console on a real X server, for looking at: by default on a 1024 x 768 screen
# with the interface font size 12 (its list must show many rows, its miniatures whole). Run with
# QT_SCALE_FACTOR=1.5 or 2 set for a scaled screen.
# Usage: tests/ui/xvfb-window-sizes.sh <build-folder> [output-folder] [screen-size] [font-size]
set -eu
build=${1:?build folder}
out=${2:-/tmp}
size=${3:-1024x768}
font=${4:-12}
mkdir -p "$out"
session=$(cd "$(dirname "$0")/../common" && pwd)/xvfb-session.sh
. "$session"
xvfb_require Xvfb import xdotool
xvfb_home
width=${size%x*}
height=${size#*x}
# Past the first run, one monitor (practice), the interface font size given.
printf '[Computer%%20Settings]\nFirst%%20Run=False\nFont%%20Size%%20Normal=%s\nFont%%20Size%%20Large=%s\n' \
    "$font" "$font" > "$ini"
printf '[Projector%%20Settings]\nX=0\nY=0\nW=%s\nH=%s\n' "$width" "$height" >> "$ini"

xvfb_session "$size"
in_session sh -c "
    set -eu
    . '$session'
    '$build/bin/versalum' FAST > '$home/versalum.log' 2>&1 &
    app=\$!
    sleep 5
    console=\$(window '^Versalum\$')
    xdotool windowfocus --sync \$console
    xdotool key alt+o
    sleep 2
    import -window root '$out/service-order-$size-font$font.png'
    service=\$(window '^Service Order\$')
    xdotool windowclose \$service || xdotool key --window \$service Escape
    sleep 1
    kill \$app
"
