#!/bin/sh
# Finding a verse by its words on a real X server, driven by typed keys: a fresh first start, then on
# the scripture panel "?mustard seed", Enter to list the verses, Enter to show the first on the
# projection, Alt+N for the next verse; Ctrl+F and Escape; exit from the menu.
# Saves screenshots of the console and the projection window for review.
# Usage: tests/scripture/xvfb-search-e2e.sh <build-folder> [output-folder]
set -eu
build=${1:?build folder}
out=${2:-/tmp}
mkdir -p "$out"
session=$(cd "$(dirname "$0")/../common" && pwd)/xvfb-session.sh
. "$session"
xvfb_require Xvfb import xdotool
xvfb_home

xvfb_session
in_session sh -c "
    set -eu
    . '$session'
    '$build/bin/versalum' > '$home/versalum.log' 2>&1 &
    app=\$!
    # The first-run message, then the projector settings: 1920 wide computer screen, 1280 x 720 projector.
    sleep 3
    first_run
    sleep 4
    console=\$(window '^Versalum\$')
    xdotool windowfocus --sync \$console
    # Scripture: Ctrl+Tab, Alt+Q, a question mark and the words; the pause lists the verses.
    xdotool key ctrl+Tab alt+q
    xdotool type --delay 80 '?mustard seed'
    sleep 1
    import -window root '$out/search-listed.png'
    # Enter moves to the results (the first is previewed), Enter shows it.
    xdotool key Return Return
    sleep 1.5
    import -window root '$out/search-shown.png'
    projection=\$(window 'Projection')
    import -window \$projection '$out/search-projection.png'
    # Alt+N: the verse after it.
    xdotool key alt+n
    sleep 1.5
    import -window \$projection '$out/search-next-projection.png'
    # Ctrl+F brings the search back with its words; Escape returns to quick select.
    xdotool key ctrl+f
    sleep 0.5
    import -window root '$out/search-ctrl-f.png'
    xdotool key Escape
    sleep 0.5
    import -window root '$out/search-escaped.png'
    # The menu button (by mouse: it has no access key), then Exit by its access key.
    console=\$(window '^Versalum\$')
    eval \$(xdotool getwindowgeometry --shell \$console)
    xdotool mousemove \$((X + 807)) \$((Y + 19)) click 1
    sleep 1
    xdotool key x
    wait_exit \$app
"
echo "screenshots in $out: search-listed search-shown search-projection search-next-projection" \
    "search-ctrl-f search-escaped (.png)"
