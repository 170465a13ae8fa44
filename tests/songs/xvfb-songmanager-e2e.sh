#!/bin/sh
# The song manager as an operator uses it, on a real X server, driven by typed keys: fresh home folder
# and first run; the manager opened from the console menu; a new song typed with two verses and a
# chorus and saved; back on the console the song found by a line of its lyrics and its chorus
# projected; the song renamed, then deleted; the hymnal settings opened and closed.
# Saves screenshots for review.
# Usage: tests/songs/xvfb-songmanager-e2e.sh <build-folder> [output-folder]
set -eu
build=${1:?build folder}
out=${2:-/tmp}
mkdir -p "$out"
session=$(cd "$(dirname "$0")/../common" && pwd)/xvfb-session.sh
. "$session"
xvfb_require Xvfb import xdotool
xvfb_home
songs="$home/Documents/Orvanel/Common Song Files V2"

xvfb_session
in_session sh -c "
    set -eu
    . '$session'
    '$build/bin/versalum' > '$home/versalum.log' 2>&1 &
    app=\$!
    menu() {
        console=\$(window '^Versalum\$')
        xdotool windowfocus --sync \$console
        eval \$(xdotool getwindowgeometry --shell \$console)
        xdotool mousemove \$((X + 807)) \$((Y + 19)) click 1
        sleep 1
        xdotool key \$1
    }
    # First run: the message, then the projector sizes.
    sleep 3
    first_run
    sleep 4

    # The manager: File, Songs, New; the song typed box after box; Save.
    menu m
    manager=\$(window '^Songs - ')
    xdotool windowfocus --sync \$manager
    sleep 0.5
    import -window root '$out/manager-open.png'
    xdotool key alt+f s n
    sleep 0.5
    xdotool type --delay 40 'morning light over the hills'
    xdotool key Tab; xdotool type --delay 40 '777'
    xdotool key Tab Tab Tab; xdotool type --delay 40 'g'
    xdotool key Tab
    xdotool type --delay 30 '1. The morning light is on the hills'
    xdotool key Return; xdotool type --delay 30 'The valleys wake in song'
    xdotool key Return Return; xdotool type --delay 30 '2. The rivers run to meet the sea'
    xdotool key Return; xdotool type --delay 30 'And carry us along'
    xdotool key Tab
    xdotool type --delay 30 'Shine on, shine on, o morning star'
    xdotool key Return; xdotool type --delay 30 'Shine on us where we are'
    sleep 0.5
    import -window root '$out/manager-typed.png'
    xdotool key Tab space
    sleep 1
    import -window root '$out/manager-saved.png'
    xdotool key alt+f c
    sleep 3

    # The console: the song by a line of its lyrics, then its chorus on the screen (Ctrl+1).
    console=\$(window '^Versalum\$')
    xdotool windowfocus --sync \$console
    xdotool key alt+c
    xdotool type --delay 80 'rivers run to meet'
    sleep 0.5
    xdotool key Return Return
    sleep 0.5
    xdotool key ctrl+1
    sleep 1.5
    import -window root '$out/console-chorus.png'
    import -window \$(window 'Projection') '$out/projection-chorus.png'

    # Rename: the title list finds the song by its first letters; File, Songs, Rename; Save.
    menu m
    xdotool windowfocus --sync \$(window '^Songs - ')
    sleep 0.5
    xdotool type --delay 60 'Morning'
    xdotool key alt+f s r
    xdotool key ctrl+a; xdotool type --delay 40 'evening light over the hills'
    xdotool key Tab space
    sleep 1
    import -window root '$out/manager-renamed.png'

    # Delete it: File, Songs, Delete, Yes.
    xdotool type --delay 60 'Evening'
    xdotool key alt+f s d
    sleep 1
    import -window root '$out/manager-delete-question.png'
    xdotool key Return
    sleep 1
    import -window root '$out/manager-deleted.png'
    xdotool windowfocus --sync \$(window '^Songs - ')
    xdotool key alt+f c
    sleep 3

    # The hymnal settings, looked at and closed.
    menu y
    xdotool windowfocus --sync \$(window '^Hymnals\$')
    sleep 0.5
    import -window root '$out/hymnals.png'
    xdotool key alt+f Up Return
    sleep 2
    import -window root '$out/console-back.png'
    menu x
    wait_exit \$app
"
# The renamed song was written and then deleted: neither name is left among the song files.
if ls "$songs" | grep -qi 'light_over_the_hills'; then echo 'the deleted song is still there'; exit 1; fi
echo "screenshots in $out: manager-open manager-typed manager-saved console-chorus projection-chorus" \
    "manager-renamed manager-delete-question manager-deleted hymnals console-back (.png)"
