#!/bin/sh
# Looks at the projection on a real X server without a compositing window manager.
# One wide screen stands for the two monitors: the computer screen (0..1919) and the projector at x = 1920.
# Takes a screenshot of the song verse and one in the middle of the fade to the long verse.
# Usage: tests/projection/xvfb-projection-check.sh <build-folder> [output-folder]
set -eu
build=${1:?build folder}
out=${2:-/tmp}
. "$(cd "$(dirname "$0")/../common" && pwd)/xvfb-session.sh"
xvfb_require Xvfb import
xvfb_session
sh -c "
    QT_QPA_PLATFORM=xcb '$build/tests/projection_preview' 1920 20 &
    pid=\$!
    sleep 1.5; import -window root -crop 1280x720+1920+0 '$out/projection-verse.png'
    # The fade starts at 2 s and takes 6 steps of 500 ms: 3.3 s is between 60 % and 40 %.
    sleep 1.8; import -window root -crop 1280x720+1920+0 '$out/projection-midfade.png'
    wait \$pid
"
echo "$out/projection-verse.png $out/projection-midfade.png"
