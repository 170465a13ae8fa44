#!/bin/sh
# The calendar editor and the scripture rotation window as an operator meets them, on a real X server:
# fresh home folder and first-run set-up, then an event added from the main menu's "Event Calendar" and
# seen in the Information panel's event list; a verse added from the scripture panel's "Verse" heading,
# found at the end of the rotation window's list and moved up one place.
# Saves screenshots for review.
# Usage: tests/information/xvfb-calendar-e2e.sh <build-folder> [output-folder]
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
    # A window that never comes (a message box in the way) fails the run instead of waiting for ever.
    window() { timeout 20 xdotool search --sync --onlyvisible --name \"\$1\" | head -1; }
    menu() {
        console=\$(window '^Versalum\$')
        xdotool windowfocus --sync \$console
        eval \$(xdotool getwindowgeometry --shell \$console)
        xdotool mousemove \$((X + 807)) \$((Y + 19)) click 1
        sleep 1
    }
    # First run: the message, then the projector settings (computer 1920 wide, projector 1280 x 720).
    sleep 3
    first_run
    sleep 4

    # The calendar editor: File, New Event; today stays (Tab walks the date's three parts), past the
    # predefined list into the details.
    menu
    xdotool key e
    calendar=\$(window '^Calendar Events\$')
    xdotool windowfocus --sync \$calendar
    sleep 0.5
    import -window root '$out/calendar-open.png'
    xdotool key alt+f n
    sleep 0.3
    xdotool key Tab Tab Tab Tab
    xdotool type --delay 60 'Youth car wash in the church yard'
    sleep 0.3
    import -window root '$out/calendar-edit.png'
    xdotool key alt+f s
    sleep 0.5
    import -window root '$out/calendar-saved.png'
    xdotool key alt+f l
    sleep 1
    # Information panel (two panels on), Events: the new event is listed.
    console=\$(window '^Versalum\$')
    xdotool windowfocus --sync \$console
    xdotool key ctrl+Tab ctrl+Tab Down
    sleep 1
    import -window root '$out/information-events.png'

    # Scripture panel: a typed reference, then a click on the lists' \"Verse\" heading adds it to the rotation.
    xdotool key ctrl+Tab ctrl+Tab alt+q
    xdotool type --delay 80 'john 3 16'
    xdotool key Return Return
    sleep 1
    eval \$(xdotool getwindowgeometry --shell \$console)
    xdotool mousemove \$((X + 760)) \$((Y + 49)) click 1
    sleep 0.5
    # The rotation window: the verse is last; End selects it, Alt+U moves it up.
    menu
    xdotool key s
    rotation=\$(window '^Scripture Rotation\$')
    xdotool windowfocus --sync \$rotation
    xdotool key End
    sleep 0.5
    import -window root '$out/rotation-added.png'
    xdotool key alt+u
    sleep 0.5
    import -window root '$out/rotation-moved.png'
    xdotool key alt+f c
    sleep 1
    menu
    xdotool key x
    wait_exit \$app
"
tail -2 "$home/Documents/Orvanel/Versalum/verses.vrs" | sed 's/\r$//'
grep -a 'Youth car wash' "$home/Documents/Orvanel/Versalum/calendar.dta" || { echo 'event not stored'; exit 1; }
echo "screenshots in $out: calendar-open calendar-edit calendar-saved information-events rotation-added" \
    "rotation-moved (.png)"
