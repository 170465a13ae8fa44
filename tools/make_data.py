#!/usr/bin/env python3
"""Regenerate every default file that ships in data/.

Usage:  python3 tools/make_data.py [--kjv FILE] [--xref ZIP] [--out DIR]

Inputs
  * the King James text printed by Debian's bible-kjv:
        bible -f "Gen1:1-Rev22:21"
    (run here unless --kjv names a file holding that output);
  * openbible.info's cross references (CC-BY), the zip holding
    cross_references.txt (default /work/shared/data/openbible-cross-references.zip);
  * the hymns in tools/hymns/*.txt and the tables in this script.

Everything is written as Windows-1252 text with CR LF line ends (toc.txt is
raw bytes).  The output depends only on the inputs: no clock, no random
source, sorted directory listings, fixed zip time stamps; running the script
twice gives identical bytes.

Bible text
  One verse per line in canonical order.  The text is bible-kjv's, with runs
  of spaces collapsed to one and spaces at the ends removed (three verses
  carry stray double or trailing spaces there).

Cross references (crossref.txt), the choice of rows
  * rows whose votes are below 1 are dropped (negative and zero votes);
  * a row whose start or end verse does not exist in this KJV versification
    is dropped (a range whose end is missing keeps its start only);
  * a reference to the verse itself is dropped; of several rows starting at
    the same verse only the best-voted one is kept;
  * per verse the best-voted 15 are kept (MAX_XREFS), listed best first,
    equal votes in canonical order of the referenced verse.
  Reference form: the abbreviation of twsearchab.txt (the OSIS book name,
  "Gen", "Ps", "1John" ...), a space, chapter ":" verse.  A range within one
  chapter is written "Col 1:16-17", one across chapters "Gen 1:1-2:3"; a range
  across books keeps its first verse only.  The reader takes the chapter
  before the first ":" and the verse from the leading digits after it, so
  every form resolves to the range's first verse.  Each line is the verse's
  own reference, then ";" and each cross reference followed by ";".

Quick-select abbreviations (bookab.txt)
  Per book: its name without spaces, every prefix (two letters or more) of
  that name that belongs to no other book, and the hand-picked forms of
  BOOKS.  The records are written longest first (ties alphabetically), so the
  first match in file order is always the longest abbreviation the typed text
  begins with: "jo" (listed for no book) never hides "job", "joel", "john",
  "jonah" or "joshua".  Forms with a space are left out on purpose: the first
  space ends the book part of a typed reference, so "1 john 3 16" could never
  reach its chapter; numbered books are typed "1jn 3 16" or "1john 3 16".
"""

import argparse
import io
import os
import re
import struct
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
MAX_XREFS = 15

# name shown in the book list, OSIS name (cross references), hand-picked
# quick-select forms (first ones are the ones the help list shows)
BOOKS = [
    ("Genesis", "Gen", ["gen", "ge", "gn"]),
    ("Exodus", "Exod", ["exo", "ex", "exod"]),
    ("Leviticus", "Lev", ["lev", "le", "lv"]),
    ("Numbers", "Num", ["num", "nu", "nm", "nb"]),
    ("Deuteronomy", "Deut", ["deut", "deu", "dt"]),
    ("Joshua", "Josh", ["josh", "jos", "jsh"]),
    ("Judges", "Judg", ["judg", "jdg", "jdgs", "jg"]),
    ("Ruth", "Ruth", ["ruth", "ru", "rth", "rt"]),
    ("1 Samuel", "1Sam", ["1sam", "1sa", "1sm", "1s"]),
    ("2 Samuel", "2Sam", ["2sam", "2sa", "2sm", "2s"]),
    ("1 Kings", "1Kgs", ["1kgs", "1ki", "1kg", "1k"]),
    ("2 Kings", "2Kgs", ["2kgs", "2ki", "2kg", "2k"]),
    ("1 Chronicles", "1Chr", ["1chr", "1ch", "1chron"]),
    ("2 Chronicles", "2Chr", ["2chr", "2ch", "2chron"]),
    ("Ezra", "Ezra", ["ezra", "ezr"]),
    ("Nehemiah", "Neh", ["neh", "ne"]),
    ("Esther", "Esth", ["esth", "est", "es"]),
    ("Job", "Job", ["job", "jb"]),
    ("Psalms", "Ps", ["psa", "ps", "psalm", "pss", "psm"]),
    ("Proverbs", "Prov", ["prov", "pro", "prv", "pr"]),
    ("Ecclesiastes", "Eccl", ["eccl", "ecc", "ec", "qoh"]),
    ("Song of Solomon", "Song", ["song", "sos", "ss", "sng", "cant"]),
    ("Isaiah", "Isa", ["isa", "is"]),
    ("Jeremiah", "Jer", ["jer", "je", "jr"]),
    ("Lamentations", "Lam", ["lam", "la"]),
    ("Ezekiel", "Ezek", ["ezek", "eze", "ezk"]),
    ("Daniel", "Dan", ["dan", "da", "dn"]),
    ("Hosea", "Hos", ["hos", "ho"]),
    ("Joel", "Joel", ["joel", "jl"]),
    ("Amos", "Amos", ["amos", "am"]),
    ("Obadiah", "Obad", ["obad", "ob"]),
    ("Jonah", "Jonah", ["jonah", "jnh"]),
    ("Micah", "Mic", ["mic", "mi", "mc"]),
    ("Nahum", "Nah", ["nah", "na"]),
    ("Habakkuk", "Hab", ["hab", "hb"]),
    ("Zephaniah", "Zeph", ["zeph", "zep", "zp"]),
    ("Haggai", "Hag", ["hag", "hg"]),
    ("Zechariah", "Zech", ["zech", "zec", "zc"]),
    ("Malachi", "Mal", ["mal", "ml"]),
    ("Matthew", "Matt", ["matt", "mat", "mt"]),
    ("Mark", "Mark", ["mark", "mk", "mrk"]),
    ("Luke", "Luke", ["luke", "lk", "luk"]),
    ("John", "John", ["john", "jn", "jhn"]),
    ("Acts", "Acts", ["acts", "ac", "act"]),
    ("Romans", "Rom", ["rom", "ro", "rm"]),
    ("1 Corinthians", "1Cor", ["1cor", "1co"]),
    ("2 Corinthians", "2Cor", ["2cor", "2co"]),
    ("Galatians", "Gal", ["gal", "ga"]),
    ("Ephesians", "Eph", ["eph", "ep"]),
    ("Philippians", "Phil", ["phil", "php", "phi"]),
    ("Colossians", "Col", ["col", "co"]),
    ("1 Thessalonians", "1Thess", ["1thess", "1th", "1ths"]),
    ("2 Thessalonians", "2Thess", ["2thess", "2th", "2ths"]),
    ("1 Timothy", "1Tim", ["1tim", "1ti", "1tm"]),
    ("2 Timothy", "2Tim", ["2tim", "2ti", "2tm"]),
    ("Titus", "Titus", ["titus", "tit", "ti"]),
    ("Philemon", "Phlm", ["phlm", "phm", "philem", "phmn"]),
    ("Hebrews", "Heb", ["heb", "he"]),
    ("James", "Jas", ["jas", "jm", "ja"]),
    ("1 Peter", "1Pet", ["1pet", "1pe", "1pt", "1p"]),
    ("2 Peter", "2Pet", ["2pet", "2pe", "2pt", "2p"]),
    ("1 John", "1John", ["1jn", "1john", "1jo", "1jhn"]),
    ("2 John", "2John", ["2jn", "2john", "2jo", "2jhn"]),
    ("3 John", "3John", ["3jn", "3john", "3jo", "3jhn"]),
    ("Jude", "Jude", ["jude", "jd"]),
    ("Revelation", "Rev", ["rev", "re", "rv"]),
]
assert len(BOOKS) == 66


# ---------------------------------------------------------------- writing

def encode(text):
    return text.encode("cp1252")


def text_file(lines):
    """Lines joined with CR LF, the last one ended too."""
    for line in lines:
        assert "\r" not in line and "\n" not in line, repr(line)
    return b"".join(encode(line) + b"\r\n" for line in lines)


def write(out, name, data):
    path = os.path.join(out, name)
    with open(path, "wb") as f:
        f.write(data)


# ------------------------------------------------------------------ Bible

def read_kjv(path):
    if path:
        with open(path, encoding="ascii") as f:
            raw = f.read()
    else:
        raw = subprocess.run(["bible", "-f", "Gen1:1-Rev22:21"], check=True,
                             capture_output=True, text=True,
                             encoding="ascii").stdout
    pattern = re.compile(r"^(\d?[A-Za-z]+)(\d+):(\d+) (.*)$")
    books = []            # [chapter verse counts]
    texts = []
    last_abbr = None
    for line in raw.splitlines():
        if not line.strip():
            continue
        m = pattern.match(line)
        if not m:
            sys.exit("unexpected line from bible: %r" % line)
        abbr, chap, verse, text = m.group(1), int(m.group(2)), int(m.group(3)), m.group(4)
        if abbr != last_abbr:
            books.append([])
            last_abbr = abbr
        chapters = books[-1]
        if chap == len(chapters) + 1 and verse == 1:
            chapters.append(0)
        if chap != len(chapters) or verse != chapters[-1] + 1:
            sys.exit("verses out of order at %r" % line)
        chapters[-1] += 1
        text = re.sub(" +", " ", text).strip()
        if not text:
            sys.exit("empty verse at %r" % line)
        texts.append(text)
    if len(books) != 66 or len(texts) != 31102:
        sys.exit("expected 66 books and 31102 verses, got %d and %d" % (len(books), len(texts)))
    return books, texts


class Bible:
    def __init__(self, books, texts):
        self.books = books
        self.texts = texts
        self.first = {}          # (book, chapter) -> running number of verse 1
        n = 1
        for b, chapters in enumerate(books, 1):
            for c, count in enumerate(chapters, 1):
                self.first[(b, c)] = n
                n += count

    def exists(self, b, c, v):
        return 1 <= b <= 66 and 1 <= c <= len(self.books[b - 1]) and 1 <= v <= self.books[b - 1][c - 1]

    def running(self, b, c, v):
        return self.first[(b, c)] + v - 1

    def text(self, b, c, v):
        return self.texts[self.running(b, c, v) - 1]


def make_bible_files(out, bible):
    write(out, "kjv.txt", text_file(bible.texts))
    write(out, "book.txt", text_file([b[0] for b in BOOKS] + [str(k) for k in range(1, 67)]))
    toc = b""
    for chapters in bible.books:
        assert all(1 <= n <= 255 - 32 for n in chapters)
        toc += bytes(n + 32 for n in chapters) + b"\r\n"
    write(out, "toc.txt", toc)


# ------------------------------------------------- quick-select abbreviations

def squash(name):
    return name.lower().replace(" ", "")


def abbreviations():
    """(abbreviation, book number) pairs, longest first."""
    names = [squash(b[0]) for b in BOOKS]
    owner = {}
    for number, (name, _osis, forms) in enumerate(BOOKS, 1):
        full = squash(name)
        wanted = set(forms) | {full}
        for k in range(2, len(full)):
            prefix = full[:k]
            if sum(1 for other in names if other.startswith(prefix)) == 1:
                wanted.add(prefix)
        for a in wanted:
            assert re.fullmatch(r"[0-9a-z]+", a), a
            if owner.get(a, number) != number:
                sys.exit("abbreviation %r claimed by books %d and %d" % (a, owner[a], number))
            owner[a] = number
    assert "jo" not in owner and "ju" not in owner and "ph" not in owner
    return sorted(owner.items(), key=lambda item: (-len(item[0]), item[0]))


def find_book(records, typed):
    """First record in file order that the normalised text begins with."""
    text = re.sub(" +", " ", typed.lower().strip().replace(".", " "))
    for abbr, number in records:
        if text[:len(abbr)] == abbr:
            return number
    return 0


def check_abbreviations(records):
    for abbr, number in records:
        for typed in (abbr, abbr + " 3", abbr + " 3 16", abbr.upper() + ".3.16"):
            got = find_book(records, typed)
            if got != number:
                sys.exit("%r selects book %d instead of %d" % (typed, got, number))
    for number, (name, _osis, _forms) in enumerate(BOOKS, 1):
        for typed in (squash(name) + " 1 1", squash(name) + "s 1 1" if name == "Revelation" else squash(name)):
            if find_book(records, typed) != number:
                sys.exit("%r does not select %s" % (typed, name))


def make_abbreviation_files(out):
    records = abbreviations()
    check_abbreviations(records)
    lines = ["Versalum quick-select book abbreviations",
             "Records of four lines: abbreviation, book name, book list position, second position",
             "Longest first: a typed reference selects the first record it begins with"]
    for abbr, number in records:
        lines += [abbr, BOOKS[number - 1][0], str(number), str(number)]
    write(out, "bookab.txt", text_file(lines))

    tips = ["Book abbreviations for Scripture Quick Select",
            "",
            "Type the book, a space, the chapter, a space and the verse: jn 3 16",
            "A full stop works like a space (jn.3.16). Without a verse the first verse",
            "of the chapter is chosen; without a chapter the book alone is selected.",
            "Numbered books are typed without a space: 1jn 3 16, 2sam 7 12, 1cor 13 4.",
            "Click an entry to put its abbreviation into the quick-select box.",
            "~"]
    for name, _osis, forms in BOOKS:
        for form in forms[:3]:
            tips.append("%s  %s" % (name, form))
    write(out, "tips.txt", text_file(tips))
    return records


# ------------------------------------------------------- cross references

OSIS = {b[1]: n for n, b in enumerate(BOOKS, 1)}


def parse_osis(ref):
    book, chap, verse = ref.split(".")
    return OSIS[book], int(chap), int(verse)


def xref_text(bible, start, end):
    b, c, v = start
    osis = BOOKS[b - 1][1]
    if end is None or end == start or end[0] != b:
        return "%s %d:%d" % (osis, c, v)
    if end[1] == c:
        return "%s %d:%d-%d" % (osis, c, v, end[2])
    return "%s %d:%d-%d:%d" % (osis, c, v, end[1], end[2])


def make_crossref_files(out, bible, zip_path):
    write(out, "twsearchab.txt", text_file([b[1] for b in BOOKS]))
    with zipfile.ZipFile(zip_path) as z:
        raw = z.read("cross_references.txt").decode("ascii")
    rows = {}                         # running number -> list of candidates
    for line in raw.splitlines()[1:]:
        if not line.strip():
            continue
        src, dst, votes = line.split("\t")[:3]
        votes = int(votes)
        if votes < 1:
            continue
        sb, sc, sv = parse_osis(src)
        if not bible.exists(sb, sc, sv):
            continue
        parts = dst.split("-")
        start = parse_osis(parts[0])
        if not bible.exists(*start):
            continue
        end = parse_osis(parts[1]) if len(parts) > 1 else None
        if end is not None and (not bible.exists(*end) or end < start):
            end = None
        if start == (sb, sc, sv):
            continue
        rows.setdefault(bible.running(sb, sc, sv), []).append(
            (-votes, bible.running(*start), start, end))
    lines = []
    n = 0
    for b, chapters in enumerate(bible.books, 1):
        for c, count in enumerate(chapters, 1):
            for v in range(1, count + 1):
                n += 1
                fields = ["%s %d:%d" % (BOOKS[b - 1][1], c, v)]
                seen = set()
                for _votes, target, start, end in sorted(rows.get(n, [])):
                    if target in seen:
                        continue
                    seen.add(target)
                    fields.append(xref_text(bible, start, end))
                    if len(fields) > MAX_XREFS:
                        break
                lines.append(";".join(fields) + ";")
    write(out, "crossref.txt", text_file(lines))


# --------------------------------------------------------- rotation verses

ROTATION = [
    (19, 100, 4), (43, 3, 16), (19, 23, 1), (19, 46, 1), (19, 46, 10),
    (19, 118, 24), (19, 119, 105), (19, 121, 1), (19, 37, 4), (19, 51, 10),
    (20, 3, 5), (20, 3, 6), (23, 40, 31), (23, 41, 10), (24, 29, 11),
    (25, 3, 22), (25, 3, 23), (6, 1, 9), (4, 6, 24), (33, 6, 8),
    (40, 5, 16), (40, 6, 33), (40, 11, 28), (40, 28, 19), (43, 1, 1),
    (43, 14, 6), (43, 14, 27), (45, 5, 8), (45, 6, 23), (45, 8, 28),
    (45, 12, 2), (46, 13, 13), (47, 5, 17), (48, 5, 22), (49, 2, 8),
    (50, 4, 6), (50, 4, 13), (51, 3, 23), (58, 11, 1), (58, 13, 8),
    (59, 1, 5), (60, 5, 7), (62, 1, 9), (62, 4, 19), (66, 3, 20),
]


def make_rotation(out, bible):
    lines = []
    for b, c, v in ROTATION:
        lines.append("%s %d:%d|%s" % (BOOKS[b - 1][0], c, v, bible.text(b, c, v)))
    assert len(set(lines)) == len(lines)
    write(out, "verses.vrs", text_file(lines))


# ------------------------------------------------------- announcements

RECURRING = [
    "Sunday School for all ages begins at 9:45 a.m.",
    "Morning Worship Service at 11:00 a.m.",
    "Evening Service at 6:00 p.m.",
    "Midweek Prayer Meeting and Bible Study on Wednesday at 7:00 p.m.",
    "Choir practice on Thursday at 7:00 p.m. in the sanctuary.",
    "The Lord's Supper will be observed in the morning service.",
    "Fellowship dinner after the morning service. Everyone is welcome!",
    "Men's Prayer Breakfast on Saturday at 8:00 a.m.",
    "Ladies' Bible Study meets on Tuesday at 10:00 a.m.",
    "Youth Group meets on Sunday at 5:00 p.m.",
    "Church business meeting after the evening service.",
    "Nursery workers are needed. Please sign up in the foyer.",
    "Baptism service this Sunday. Please see the pastor if you wish to be baptized.",
    "Please remember our shut-ins and those in the hospital in your prayers.",
]


def make_recurring(out):
    for text in RECURRING:
        assert "|" not in text and "\\" not in text and len(text) <= 300
    write(out, "recur.txt", text_file(RECURRING))


# ------------------------------------------------------------- key table

KEYS = [
    "Versalum keystrokes",
    "",
    "Panels",
    "  Ctrl+Tab            next panel (Song, Scripture, Information)",
    "  Ctrl+Shift+Tab      previous panel",
    "",
    "Screen (always)",
    "  Alt+B               Blank Screen: hide all text, keep the background",
    "  Alt+K               Black Screen (or Blank Screen, as set in",
    "                      Interface Settings)",
    "",
    "Finding things (always)",
    "  Alt+C               song search box",
    "  Alt+Q               Scripture Quick Select box",
    "  Alt+I               favorite songs list",
    "",
    "Song panel",
    "  Alt+1 .. Alt+9      show that verse of the song, when it has one",
    "  Ctrl+1 .. Ctrl+6    show that chorus of the song, when it has one",
    "  Alt+N               cycle: verse, chorus, next verse, chorus ...",
    "  Alt+A               add the current song to the favorites",
    "  Alt+D               delete the selected song from the favorites",
    "  Alt+W               show verse 1 of the highlighted search result",
    "  Alt+U               show the chorus of the highlighted search result",
    "  Alt+R               clear the search results",
    "",
    "Song search box",
    "  Enter               search titles and words",
    "  Up, Down            move through the results",
    "  Escape              clear the box; Escape again leaves it",
    "  Ctrl+V              paste",
    "  Alt+B, Alt+K        blank or black screen",
    "",
    "Song lists and boxes",
    "  Enter               in the result list or a song number box: select",
    "                      the song; in the key box: store the key",
    "",
    "Scripture panel",
    "  Alt+S               show the selected verse",
    "  Alt+N               show the next verse",
    "  Alt+P               show the previous verse",
    "  Enter               in the book list: chapter 1, verse 1 of the book;",
    "                      in the verse list: show the verse",
    "  Letters             in the book list: go to a book",
    "",
    "Scripture Quick Select box (Alt+Q)",
    "  Type the reference as you write it: john 3:16, 1 cor 13 4, jude 3",
    "  (see the ? button for the book abbreviations). A range such as",
    "  john 3:16-18 starts at its first verse; Alt+N walks on.",
    "  Enter               select the verse; Enter again shows it",
    "  Escape              empty the box",
    "  A reference that selects nothing turns the box red and says why;",
    "  type the next one straight over it.",
    "",
    "Word search (in the Quick Select box)",
    "  ? or /  first       search the Bible for words: ?mustard seed",
    "  Ctrl+F              the same, on the scripture panel",
    "  \"a phrase\", bapti*  a phrase as written; a word's beginning",
    "  Enter               list the verses; Enter again shows the one chosen",
    "  Escape              back to Quick Select",
    "",
    "Information panel",
    "  Alt+M               show the message",
    "  Shift+Alt+M         show the message centred",
    "  Alt+E               start the event calendar",
    "  Alt+V               start the scripture rotation",
    "  Alt+Y               show the prayer requests",
    "  Shift+Alt+Y         show the prayer requests centred",
    "  Alt+U               pause or resume the display",
    "  Alt+K               skip to the next event while Skip is shown;",
    "                      otherwise Black Screen",
    "  Blank or Black stops the display; Show starts it again.",
]


def make_keys(out):
    write(out, "keys.txt", text_file(KEYS))


# ---------------------------------------------------------------- themes

def rgb(r, g, b):
    return r + 256 * g + 65536 * b


def grey(v):
    return rgb(v, v, v)


# colour settings in the order a theme file holds them
THEME_ORDER = [
    "Form Color", "Active Color", "Active Color Text", "Inactive Color",
    "Inactive Color Text", "Active Button", "Active Button Text",
    "Inactive Button", "Inactive Button Text", "Text Color",
    "Text Background Color", "Button Text Color", "Button Background Color",
    "Blank Button Background Color", "Blank Button Foreground Color",
    "Black Button Background Color", "Black Button Foreground Color",
    "Search Background Color", "Search Foreground Color",
    "Cross Reference Button Background Color", "Cross Reference Button Text",
    "Info Buttons Background Color", "Info Buttons Text", "Typing Color",
    "Typing Background Color",
]

DEFAULT_COLORS = {
    "Active Color": grey(240), "Inactive Color": grey(105),
    "Active Button": grey(166), "Inactive Button": grey(95),
    "Form Color": grey(178), "Active Color Text": grey(0),
    "Inactive Color Text": grey(173), "Active Button Text": grey(255),
    "Inactive Button Text": grey(255), "Text Color": grey(0),
    "Text Background Color": grey(255), "Button Text Color": grey(0),
    "Button Background Color": grey(240),
    "Blank Button Foreground Color": grey(0),
    "Blank Button Background Color": grey(240),
    "Black Button Foreground Color": grey(0),
    "Black Button Background Color": grey(240),
    "Search Background Color": grey(240), "Search Foreground Color": grey(0),
    "Cross Reference Button Background Color": grey(240),
    "Cross Reference Button Text": grey(0),
    "Info Buttons Background Color": grey(240), "Info Buttons Text": grey(0),
    "Typing Background Color": grey(240), "Typing Color": grey(0),
}


def mono(form, active, active_text, inactive, inactive_text, current, current_text,
         played, played_text, text, text_back, button_text, button_back,
         black_back, black_text, search_back, typing, typing_back):
    return {
        "Form Color": grey(form), "Active Color": grey(active),
        "Active Color Text": grey(active_text), "Inactive Color": grey(inactive),
        "Inactive Color Text": grey(inactive_text), "Active Button": grey(current),
        "Active Button Text": grey(current_text), "Inactive Button": grey(played),
        "Inactive Button Text": grey(played_text), "Text Color": grey(text),
        "Text Background Color": grey(text_back), "Button Text Color": grey(button_text),
        "Button Background Color": grey(button_back),
        "Blank Button Background Color": grey(button_back),
        "Blank Button Foreground Color": grey(button_text),
        "Black Button Background Color": grey(black_back),
        "Black Button Foreground Color": grey(black_text),
        "Search Background Color": grey(search_back), "Search Foreground Color": grey(text),
        "Cross Reference Button Background Color": grey(button_back),
        "Cross Reference Button Text": grey(button_text),
        "Info Buttons Background Color": grey(button_back),
        "Info Buttons Text": grey(button_text),
        "Typing Color": grey(typing), "Typing Background Color": grey(typing_back),
    }


# the classic Windows system colours: 3D face, window, highlight, captions
WIN_FACE = rgb(212, 208, 200)
WIN_SHADOW = rgb(128, 128, 128)
WIN_HIGHLIGHT = rgb(10, 36, 106)
WINDOWS = {
    "Form Color": rgb(58, 110, 165), "Active Color": WIN_FACE,
    "Active Color Text": grey(0), "Inactive Color": WIN_SHADOW,
    "Inactive Color Text": WIN_FACE, "Active Button": WIN_HIGHLIGHT,
    "Active Button Text": grey(255), "Inactive Button": WIN_SHADOW,
    "Inactive Button Text": grey(255), "Text Color": grey(0),
    "Text Background Color": grey(255), "Button Text Color": grey(0),
    "Button Background Color": WIN_FACE,
    "Blank Button Background Color": WIN_FACE,
    "Blank Button Foreground Color": grey(0),
    "Black Button Background Color": grey(0),
    "Black Button Foreground Color": grey(255),
    "Search Background Color": rgb(255, 255, 225),
    "Search Foreground Color": grey(0),
    "Cross Reference Button Background Color": WIN_HIGHLIGHT,
    "Cross Reference Button Text": grey(255),
    "Info Buttons Background Color": WIN_FACE, "Info Buttons Text": grey(0),
    "Typing Color": grey(0), "Typing Background Color": grey(255),
}

THEMES = {
    "Default Colors$.pal": DEFAULT_COLORS,
    "Dark Monochrome$.pal": mono(32, 64, 255, 24, 128, 200, 0, 90, 200, 230, 45,
                                 230, 70, 0, 255, 45, 255, 20),
    "Light Monochrome$.pal": mono(225, 250, 0, 200, 120, 120, 255, 170, 255, 0, 255,
                                  0, 240, 40, 255, 245, 0, 255),
    "Medium Monochrome$.pal": mono(150, 200, 0, 110, 190, 60, 255, 120, 230, 0, 235,
                                   0, 210, 30, 230, 220, 0, 240),
    "Windows$.pal": WINDOWS,
}


def make_themes(out):
    for name, colours in THEMES.items():
        assert sorted(colours) == sorted(THEME_ORDER), name
        # both typing colours 0 would make the console replace them
        assert colours["Typing Color"] or colours["Typing Background Color"]
        write(out, name, text_file([str(colours[key]) for key in THEME_ORDER]))


# ------------------------------------------------------------ background

def make_background(out, width=1280, height=720):
    """A calm evening sky: deep blue above, a soft warm glow low in the
    middle, two layers of gentle hills.  Ordered dithering hides banding."""
    import math
    bayer = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
    row_size = width * 3
    pad = (4 - row_size % 4) % 4
    image = bytearray()
    cx, cy = width * 0.5, height * 0.70
    hill1 = [height * (0.72 + 0.05 * math.sin(x / width * 2 * math.pi * 0.9 + 0.6)
                       + 0.025 * math.sin(x / width * 2 * math.pi * 2.3 + 1.7)) for x in range(width)]
    hill2 = [height * (0.82 + 0.04 * math.sin(x / width * 2 * math.pi * 1.3 + 2.4)
                       + 0.02 * math.sin(x / width * 2 * math.pi * 3.1 + 0.3)) for x in range(width)]
    for y in range(height - 1, -1, -1):          # BMP rows run bottom up
        t = y / (height - 1)
        sky = (12 + 58 * t ** 1.6, 24 + 70 * t ** 1.4, 62 + 88 * t ** 1.2)
        row = bytearray()
        for x in range(width):
            dx = (x - cx) / width
            dy = (y - cy) / height
            glow = math.exp(-(dx * dx * 9 + dy * dy * 30))
            r = sky[0] + 120 * glow
            g = sky[1] + 80 * glow
            b = sky[2] + 30 * glow
            if y > hill2[x]:
                shade = 0.35 + 0.1 * (1 - (y - hill2[x]) / height)
                r, g, b = 18 * shade + 6, 34 * shade + 10, 48 * shade + 18
            elif y > hill1[x]:
                depth = (y - hill1[x]) / height
                r, g, b = 30 - 20 * depth + 20 * glow, 44 - 20 * depth + 14 * glow, 70 - 25 * depth + 8 * glow
            d = (bayer[y % 4][x % 4] + 0.5) / 16
            row += bytes((min(255, int(b + d)), min(255, int(g + d)), min(255, int(r + d))))
        image += row + b"\0" * pad
    header = b"BM" + struct.pack("<IHHI", 14 + 40 + len(image), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    write(out, "background.bmp", header + info + bytes(image))


# ----------------------------------------------------------------- songs

import songs  # noqa: E402  (tools/songs.py: song rules and the packed file)


# ------------------------------------------------------------------ main

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kjv", help="file holding the output of bible -f \"Gen1:1-Rev22:21\"")
    parser.add_argument("--xref", default="/work/shared/data/openbible-cross-references.zip")
    parser.add_argument("--out", default=os.path.join(ROOT, "data"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    bible = Bible(*read_kjv(args.kjv))
    make_bible_files(args.out, bible)
    make_abbreviation_files(args.out)
    make_crossref_files(args.out, bible, args.xref)
    make_rotation(args.out, bible)
    make_recurring(args.out)
    make_keys(args.out)
    make_themes(args.out)
    make_background(args.out)
    songs.make_song_files(args.out, os.path.join(HERE, "hymns"))


if __name__ == "__main__":
    sys.path.insert(0, HERE)
    main()
