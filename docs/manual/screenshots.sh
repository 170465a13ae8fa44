#!/bin/sh
# Takes the manual's pictures from the real program under Xvfb: a fresh home folder, the first start with its
# projector settings, the console, a hymn found and shown, the projection, the main menu, the interface
# settings and the console in the Dark Monochrome theme.
# Usage: docs/manual/screenshots.sh <build-folder> [output-folder]   (default: docs/manual/screenshots)
set -eu
build=$(cd "${1:?build folder}" && pwd)
out=${2:-$(dirname "$0")/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
command -v xvfb-run >/dev/null && command -v import >/dev/null && command -v xdotool >/dev/null \
    || { echo "needs xvfb-run, import (imagemagick) and xdotool"; exit 77; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Documents" "$home/.config"

# One wide X screen: the computer screen is its left 1920 pixels, the projector (1280 x 720) lies beside it.
session=$(cd "$(dirname "$0")/../../tests/common" && pwd)/xvfb-session.sh
xvfb-run -a -s "-screen 0 3200x1080x24" env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    VERSALUM_DOCUMENTS="$home/Documents" QT_QPA_PLATFORM=xcb sh -c "
    set -eu
    . '$session'
    '$build/bin/versalum' > '$home/versalum.log' 2>&1 &
    app=\$!
    shot() { import -window \"\$1\" '$out/'\"\$2\"; }
    sleep 3
    first_run '$out/first-run.png'
    sleep 4
    console=\$(window '^Versalum\$')
    xdotool windowfocus --sync \$console
    sleep 1
    shot \$console console.png
    # A hymn by a remembered line, its first verse, then the cycle on to verse 2.
    xdotool key alt+c
    xdotool type --delay 60 'sweet the sound'
    xdotool key Return Return
    sleep 0.5
    xdotool key alt+1
    sleep 1.5
    xdotool key alt+n alt+n
    sleep 2
    shot \$console song-shown.png
    shot \$(window 'Projection') projection.png
    # The main menu; the picture takes the console's right half, where the menu opens.
    open_menu
    import -window root -crop 432x360+\$((X + 400))+\$Y +repage '$out/menu.png'
    xdotool key Escape
    interface_theme_dark '$out/interface-settings.png'
    shot \$(window '^Versalum\$') dark-console.png
    exit_program \$app
"
# Smaller files for the repository: the pictures keep their size, with fewer colours.
for f in "$out"/*.png; do convert "$f" -strip -colors 256 "PNG8:$f"; done
ls -l "$out"
