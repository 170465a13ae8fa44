#!/bin/sh
# The manual the build made: a sensible number of pages and every chapter title of its source in its text.
# Usage: tests/manual/check-manual.sh <manual.pdf> <manual.md>
set -eu
pdf=$1
md=$2
command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null || { echo "poppler-utils missing: skipped"; exit 77; }
[ -s "$pdf" ] || { echo "no manual at $pdf"; exit 1; }
pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
if [ "$pages" -lt 15 ] || [ "$pages" -gt 60 ]; then
    echo "the manual has $pages pages, expected 15 to 60"
    exit 1
fi
text=$(mktemp)
trap 'rm -f "$text"' EXIT
# The fonts join "fi" and "fl" into one glyph; the text is compared with them apart.
pdftotext "$pdf" - | sed 's/\xef\xac\x81/fi/g; s/\xef\xac\x82/fl/g' > "$text"
chapters=$(sed -n 's/^# //p' "$md")
[ -n "$chapters" ] || { echo "no chapters in $md"; exit 1; }
missing=$(printf '%s\n' "$chapters" | while IFS= read -r title; do
    grep -qF "$title" "$text" || printf '%s\n' "$title"
done)
[ -z "$missing" ] || { echo "chapters missing from the PDF:"; printf '%s\n' "$missing"; exit 1; }
grep -qF "Contents" "$text" || { echo "no contents page"; exit 1; }
echo "manual: $pages pages, $(printf '%s\n' "$chapters" | wc -l) chapters"
