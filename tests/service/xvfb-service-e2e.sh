#!/bin/sh
# A service prepared and run as an operator does it, on a real X server, driven by typed keys:
# a hymn found by a remembered line and added with Insert, a verse typed in the quick-select box, added and
# made a range into the next chapter in the Service Order window (F2), a notice and a display text added there;
# then the whole service stepped through
# with Page Down alone on the console. Saves screenshots of the console with the service order and its
# miniatures, and of the projection, for review.
# Usage: tests/service/xvfb-service-e2e.sh <build-folder> [output-folder]
set -eu
build=${1:?build folder}
out=${2:-/tmp}
mkdir -p "$out"
session=$(cd "$(dirname "$0")/../common" && pwd)/xvfb-session.sh
. "$session"
xvfb_require Xvfb import xdotool
xvfb_home
# Past the first run: the computer screen 1920 wide, the projector 1280 x 720 beside it.
printf '[Computer%%20Settings]\nFirst%%20Run=False\n[Projector%%20Settings]\nX=1920\nY=0\nW=1280\nH=720\n' \
    > "$home/.config/Orvanel/Versalum.ini"

xvfb_session
in_session sh -c "
    set -eu
    . '$session'
    '$build/bin/versalum' FAST > '$home/versalum.log' 2>&1 &
    app=\$!
    sleep 4
    console=\$(window '^Versalum\$')
    xdotool windowfocus --sync \$console
    # The hymn: Alt+C, a remembered line, Enter to the results, Enter to pick it; Insert adds it and opens the window.
    xdotool key alt+c
    xdotool type --delay 80 'sweet the sound'
    sleep 0.5
    xdotool key Return Return
    sleep 0.5
    xdotool key Insert
    sleep 1
    # The reading: Ctrl+Tab to scripture, Alt+Q, the reference, Enter selects it; Insert adds it.
    xdotool windowfocus --sync \$console
    xdotool key ctrl+Tab alt+q
    xdotool type --delay 80 'john 3 16'
    xdotool key Return
    sleep 0.5
    xdotool key Insert
    sleep 1
    # In the window: F2 to the reference box, the range, Enter; then a notice.
    service=\$(window '^Service Order\$')
    xdotool windowfocus --sync \$service
    xdotool key F2
    xdotool type --delay 60 'John 3:35-4:2'
    xdotool key Return
    sleep 0.5
    xdotool key alt+t
    sleep 1
    xdotool type --delay 60 'Coffee and cake in the hall after the service'
    xdotool key Return
    sleep 1
    # A display text: Alt+X, the title, Tab, the body, Tab to OK, Enter. (No window manager here hands the focus
    # back after a dialog.)
    xdotool windowfocus --sync \$service
    xdotool key alt+x
    sleep 1
    xdotool type --delay 60 'Offering'
    xdotool key Tab
    xdotool type --delay 60 'Gifts for the food bank at the door'
    xdotool key Tab Return
    sleep 1
    import -window root '$out/service-prepared.png'
    # Dragged by the mouse: the notice onto the first row, and back onto the last.
    drag() {
        xdotool mousemove --window \$service 100 \$1 mousedown 1
        for y in \$(seq \$1 \$3 \$2); do xdotool mousemove --window \$service 100 \$y; sleep 0.05; done
        xdotool mousemove --window \$service 100 \$2; sleep 0.3; xdotool mouseup 1
        sleep 0.7
    }
    drag 86 50 -4
    import -window \$service '$out/service-dragged.png'
    drag 50 86 4
    # The service: Page Down on the console, again and again, nothing else.
    xdotool windowfocus --sync \$console
    xdotool key Next
    sleep 1.5
    import -window root '$out/service-step1.png'
    steps=1
    while [ \$steps -lt 16 ]; do
        xdotool key Next
        sleep 0.7
        steps=\$((steps + 1))
        if [ \$steps -eq 8 ]; then import -window root '$out/service-step8.png'; fi
    done
    sleep 1.5
    import -window root '$out/service-end.png'
    import -window \$service '$out/service-window.png'
    projection=\$(window 'Projection')
    import -window \$projection '$out/service-projection-end.png'
    # Page Up: one step back.
    xdotool key Prior
    sleep 1.5
    import -window root '$out/service-back.png'
    # Exit from the menu.
    eval \$(xdotool getwindowgeometry --shell \$console)
    xdotool windowfocus --sync \$console
    xdotool mousemove \$((X + 807)) \$((Y + 19)) click 1
    sleep 1
    xdotool key x
    wait_exit \$app
    cat '$home/Documents/Orvanel/Versalum/Services/'*.vso
"
echo "screenshots in $out: service-prepared service-dragged service-step1 service-step8 service-end service-window" \
    "service-projection-end service-back (.png)"
