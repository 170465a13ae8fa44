#!/bin/sh
# The interface settings on a real X server: a program that has run before (screens stored), the console,
# the menu's "Interface Settings ...", the "Dark Monochrome$" theme clicked, "Apply Changes And Close";
# then the stored form colour and a pixel of the console's form are checked, and screenshots kept for review.
# Usage: tests/console/xvfb-interface-e2e.sh <build-folder> [output-folder]
set -eu
build=${1:?build folder}
out=${2:-/tmp}
mkdir -p "$out"
session=$(cd "$(dirname "$0")/../common" && pwd)/xvfb-session.sh
. "$session"
xvfb_require Xvfb import xdotool
xvfb_home
printf '[Computer%%20Settings]\nFirst%%20Run=False\nX=0\nY=0\nW=1920\nH=1080\n' > "$ini"
printf '[Projector%%20Settings]\nX=1920\nY=0\nW=1280\nH=720\n' >> "$ini"

xvfb_session
in_session sh -c "
    set -eu
    . '$session'
    '$build/bin/versalum' > '$home/versalum.log' 2>&1 &
    app=\$!
    sleep 4
    import -window \$(window '^Versalum\$') '$out/interface-before.png'
    interface_theme_dark '$out/interface-dialog.png'
    import -window \$(window '^Versalum\$') '$out/interface-dark.png'
    import -window root '$out/interface-screen.png'
    exit_program \$app
"
grep -q '^Form%20Color=2105376' "$ini" || { echo "the theme's form colour was not stored"; exit 1; }
pixel=$(convert "$out/interface-dark.png" -format '%[pixel:p{1,1}]' info:)
case "$pixel" in
*"32,32,32"* | *"#202020"* | *"grey13"* | *"gray13"*) ;;
*) echo "the console's form is $pixel, not the theme's dark grey"; exit 1 ;;
esac
echo "screenshots in $out: interface-before interface-dialog interface-dark interface-screen (.png)"
