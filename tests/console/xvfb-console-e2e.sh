#!/bin/sh
# A first start as an operator meets it, on a real X server, driven by typed keys:
# fresh home folder, the first-run message and projector sizes, then a hymn found by a remembered line
# and shown verse by verse. Saves screenshots of the console and the projection window.
# Usage: tests/console/xvfb-console-e2e.sh <build-folder> [output-folder]
set -eu
build=${1:?build folder}
out=${2:-/tmp}
command -v xvfb-run >/dev/null && command -v import >/dev/null && command -v xdotool >/dev/null \
    || { echo "needs xvfb-run, import and xdotool"; exit 77; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Documents"

xvfb-run -a -s "-screen 0 3200x1080x24" env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    VERSALUM_DOCUMENTS="$home/Documents" QT_QPA_PLATFORM=xcb sh -c "
    set -eu
    '$build/bin/versalum' > '$home/versalum.log' 2>&1 &
    app=\$!
    window() { xdotool search --sync --onlyvisible --name \"\$1\" | head -1; }
    # The first-run message: OK.
    sleep 3
    xdotool windowfocus --sync \$(window '^Versalum\$')
    xdotool key Return
    # The projector settings: the computer screen is 1920 wide, the projector 1280 x 720 beside it.
    xdotool windowfocus --sync \$(window '^Projector Settings\$')
    xdotool key ctrl+a; xdotool type --delay 60 1920
    xdotool key Tab Tab ctrl+a; xdotool type --delay 60 1920
    xdotool key Tab Tab ctrl+a; xdotool type --delay 60 1280
    xdotool key Tab ctrl+a; xdotool type --delay 60 720
    xdotool key Tab space
    # The console: Alt+C, a remembered line, Enter to the results, Enter to pick the hymn, Alt+1, Alt+N.
    sleep 4
    console=\$(window '^Versalum\$')
    xdotool windowfocus --sync \$console
    xdotool key alt+c
    xdotool type --delay 80 'sweet the sound'
    sleep 0.5
    import -window root '$out/console-search.png'
    xdotool key Return Return
    sleep 0.5
    xdotool key alt+1
    sleep 1.5
    import -window root '$out/versalum-verse1.png'
    xdotool key alt+n
    sleep 1.5
    import -window root '$out/versalum-verse2.png'
    projection=\$(window 'Projection')
    import -window \$projection '$out/projection-verse2.png'
    kill \$app
"
echo "$out/console-search.png $out/versalum-verse1.png $out/versalum-verse2.png $out/projection-verse2.png"
