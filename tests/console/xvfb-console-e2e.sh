#!/bin/sh
# A first start as an operator meets it, on a real X server, driven by typed keys:
# fresh home folder, the first-run message and projector sizes, then a hymn found by a remembered line
# and shown verse by verse; a verse by a typed reference and the next one across the chapter's end; the
# rotation verses started and paused, the events started and skipped; a black screen; exit from the menu.
# Saves screenshots of the console and the projection window for review.
# Usage: tests/console/xvfb-console-e2e.sh <build-folder> [output-folder]
set -eu
build=${1:?build folder}
out=${2:-/tmp}
mkdir -p "$out"
session=$(cd "$(dirname "$0")/../common" && pwd)/xvfb-session.sh
. "$session"
xvfb_require Xvfb import xdotool
xvfb_home
# The black screen button, and two coming events dropped in for the calendar to take.
printf '[Computer%%20Settings]\nBlack%%20Screen=True\n' > "$home/.config/Orvanel/Versalum.ini"
day() { date -d "+$1 day" +%m/%d/%Y; }
printf '%s|Choir practice, Thursday 7 pm\r\n%s|Church picnic after the service\r\n' "$(day 1)" "$(day 2)" \
    > "$home/Documents/Orvanel/Versalum/calendar.txt"

xvfb_session
in_session sh -c "
    set -eu
    . '$session'
    '$build/bin/versalum' > '$home/versalum.log' 2>&1 &
    app=\$!
    # The first-run message: OK.
    sleep 3
    first_run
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
    # Scripture: Ctrl+Tab, Alt+Q, a typed reference, Enter to Show Verse, Enter to show it.
    xdotool key ctrl+Tab alt+q
    xdotool type --delay 80 'john 3 36'
    xdotool key Return Return
    sleep 1.5
    import -window root '$out/scripture-typed.png'
    # Alt+N: the next verse, across the chapter's end.
    xdotool key alt+n
    sleep 1.5
    import -window root '$out/scripture-next.png'
    # References as people write them: a colon, a numbered book with a space, a one-chapter book's verse.
    xdotool key alt+q
    xdotool type --delay 80 'john 3:16'
    xdotool key Return Return
    sleep 1.5
    import -window root '$out/scripture-john-3-16.png'
    xdotool key alt+q
    xdotool type --delay 80 '1 cor 13 4'
    xdotool key Return Return
    sleep 1.5
    import -window root '$out/scripture-1-cor-13-4.png'
    xdotool key alt+q
    xdotool type --delay 80 'jude 3'
    xdotool key Return Return
    sleep 1.5
    import -window root '$out/scripture-jude-3.png'
    # A reference that selects nothing says why under the box; Alt+Q and the next one replace it.
    xdotool key alt+q
    xdotool type --delay 80 'jude 30'
    xdotool key Return
    sleep 0.5
    import -window root '$out/scripture-failed.png'
    # Enter again on the red box: the same reason, and the lists still at the verse shown before.
    xdotool key Return
    sleep 0.5
    import -window root '$out/scripture-failed-again.png'
    # A book by its whole name, as the book list shows it.
    xdotool key alt+q
    xdotool type --delay 80 'Song of Solomon 2:1'
    xdotool key Return Return
    sleep 1.5
    import -window root '$out/scripture-song-of-solomon.png'
    xdotool key alt+q
    xdotool type --delay 80 'ps 23 1'
    xdotool key Return Return
    sleep 1.5
    # Information: the kind list has the focus; Verses, Alt+V starts the rotation, Alt+U pauses it.
    xdotool key ctrl+Tab Down Down
    sleep 0.5
    xdotool key alt+v
    sleep 1.5
    xdotool key alt+u
    sleep 0.5
    import -window root '$out/rotation-verses.png'
    # Resumed, then blacked out (Verses has no Skip): the rotation stops for good, Pause is off and does nothing.
    xdotool key alt+u
    sleep 0.5
    xdotool key alt+k
    sleep 1.5
    xdotool key alt+u
    sleep 2
    import -window root '$out/rotation-black-stays.png'
    # Events: Alt+E starts them from the message, the list on another kind; Alt+K skips to the second.
    xdotool key Up Up
    sleep 0.5
    xdotool key alt+e
    sleep 1.5
    import -window root '$out/rotation-events.png'
    xdotool key alt+k
    sleep 1.5
    import -window root '$out/rotation-skipped.png'
    # Songs panel, Alt+K: the black screen.
    xdotool key ctrl+Tab alt+k
    sleep 2
    import -window root '$out/black-screen.png'
    # Alt+Q from the songs panel: the scripture panel becomes active, so Enter, Enter shows the verse.
    xdotool key alt+q
    xdotool type --delay 80 'ps 23 1'
    xdotool key Return Return
    sleep 1.5
    import -window root '$out/scripture-from-songs.png'
    # The menu button (by mouse: it has no access key), then Exit by its access key.
    console=\$(window '^Versalum\$')
    eval \$(xdotool getwindowgeometry --shell \$console)
    xdotool mousemove \$((X + 807)) \$((Y + 19)) click 1
    sleep 1
    import -window root '$out/menu.png'
    xdotool key x
    wait_exit \$app
"
echo "screenshots in $out: console-search versalum-verse1 versalum-verse2 projection-verse2 scripture-typed" \
    "scripture-next scripture-john-3-16 scripture-1-cor-13-4 scripture-jude-3 scripture-failed rotation-verses" \
    "scripture-failed-again scripture-song-of-solomon rotation-black-stays rotation-events rotation-skipped" \
    "black-screen scripture-from-songs menu (.png)"
