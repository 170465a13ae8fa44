"""The shipped song library: the packed song file filesV2, songV2.dta, book.dta.

Each hymn is kept readable in tools/hymns/<file name>: line 1 the title,
line 2 "[book 1 number,book 2 number,book 3 number,key]" (0 = not in that
book, "-" = no key), then the song body exactly as a stored song file holds
it (optional "0. ..." notes block, numbered verses, "Chorus: "/"Chorus #n: "/
"Coro: " headings, a line starting with a tab continues the line before).

Only public-domain texts go here: words published before 1927 whose authors
and translators died before 1955.

The songs are read back here with the program's own rules (reading a stored
file, cutting verses and choruses) so that a hymn that would show wrongly on
the console stops the build instead of shipping.
"""

import os
import re
import sys
import zipfile

BOOK_NAMES = ["Church Hymnal", "Blue Hymnal", "Gospel Songbook"]
LONG_KEYS = "C G D A E B Cb F# Gb Db C# Ab Eb Bb F a e b f# c# g# ab d# eb bb a# f c g d".split()
ZIP_TIME = (1980, 1, 1, 0, 0, 0)


def convert_title(title):
    """Title case as the import does it."""
    title = title.strip(" ")
    out = []
    prev = None
    for ch in title:
        if prev is None or prev in " \t\r\n\v\f\0":
            out.append(ch.upper())
        else:
            out.append(ch.lower())
        prev = ch
    for i in range(len(out) - 1):
        if out[i] == "-" and out[i + 1] != " ":
            out[i + 1] = out[i + 1].upper()
    return "".join(out)


def strip_punc(text):
    while "  " in text:
        text = text.replace("  ", " ")
    for ch in ".,!?;:()-'\"\u2018\u2019\u201c\u201d\t":
        text = text.replace(ch, "")
    return text


def file_name(title):
    return (strip_punc(title).lower() + ".txt").replace(" ", "_")


def read_stored(lines):
    """Verse text, chorus text and notes of a stored song (lines without
    line ends), as the console reads them."""
    verse, chorus, notes = "", "", None
    in_verses = in_choruses = False
    i = 1
    while i < len(lines):
        line = lines[i]
        i += 1
        if line.startswith("0."):
            block = [line]
            while True:
                if i >= len(lines):
                    raise ValueError("notes block runs to the end of the file")
                nxt = lines[i]
                i += 1
                if nxt == "":
                    break
                block.append(nxt)
            notes = "\r\n".join(block)[3:]
            continue
        if not in_verses and not in_choruses and line == "":
            continue
        if line.startswith("Chorus"):
            target, skip = "c", 8
            in_choruses = True
        elif line.startswith("Coro"):
            target, skip = "c", 6
            in_choruses = True
        elif in_choruses:
            target, skip = "c", 0
        else:
            target, skip = "v", 0
            in_verses = True
        if "\t" in line:
            text = chorus if target == "c" else verse
            text = text[:-2].rstrip(" ") + " "
            if target == "c":
                chorus = text
            else:
                verse = text
            line = line[1:].lstrip(" ")
        piece = line[skip:] + "\r\n"
        if target == "c":
            chorus += piece
        else:
            verse += piece
    result = []
    for text in (verse, chorus):
        if text.endswith("\r\n\r\n"):
            text = text[:-4]
        if text.endswith("\r\n"):
            text = text[:-2]
        result.append(text)
    for k in range(1, 7):
        result[1] = result[1].replace("%d: " % k, "")
    return result[0], result[1], notes


def cut_parts(text, chorus):
    """Verses or choruses as the console numbers them."""
    parts = []
    collecting = ""
    lines = text.split("\r\n") if text else []
    for n, line in enumerate(lines):
        if line == "":
            parts.append(collecting)
            collecting = ""
        elif chorus and (n == 0 or line[0].isdigit()):
            collecting = line + "\r\n"
        elif not chorus and line[0].isdigit():
            collecting += (line[line.index(" ") + 1:] if " " in line else line) + "\r\n"
        elif not chorus and line[0] == "{":
            collecting = line + "\r\n"
        else:
            collecting += line + "\r\n"
    if collecting:
        parts.append(collecting)
    return parts


def check_song(name, title, body):
    problems = []
    if convert_title(title) != title:
        problems.append("title is not in title case: %r" % convert_title(title))
    if file_name(title) != name:
        problems.append("file should be named %s" % file_name(title))
    verse, chorus, notes = read_stored([title] + body)
    verses = cut_parts(verse, False)
    choruses = cut_parts(chorus, True)
    if not verses and not choruses:
        problems.append("no verse and no chorus")
    if len(verses) > 14 or len(choruses) > 6:
        problems.append("too many parts")
    if any(not v for v in verses) or any(not c for c in choruses):
        problems.append("an empty part (doubled blank line?)")
    heading_seen = False
    for line in body:
        if line != line.rstrip(" ") or "\t" in line[1:]:
            problems.append("stray tab or trailing space: %r" % line)
        if line.startswith("0. "):
            continue
        heading = re.match(r"(Chorus|Coro)(: | #[1-6]: )", line)
        numbered = re.match(r"[1-9][0-9]?\. ", line)
        if heading:
            heading_seen = True
            lyric = line[heading.end():]
        elif numbered:
            if heading_seen:
                problems.append("numbered verse after a chorus: %r" % line)
            lyric = line[numbered.end():]
        else:
            lyric = line.lstrip("\t")
        if lyric[:1].isdigit() or lyric[:1] == "{":
            problems.append("lyric line starts with a digit or brace: %r" % line)
        if re.search(r"[1-6]: ", lyric):
            problems.append("digit, colon and space would be cut from a chorus: %r" % line)
    if problems:
        sys.exit("%s: %s" % (name, "; ".join(problems)))
    return len(verses), len(choruses), notes


def load_hymns(folder):
    hymns = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".txt"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            lines = f.read().split("\n")
        while lines and lines[-1] == "":
            lines.pop()
        title, bracket, body = lines[0], lines[1], lines[2:]
        m = re.fullmatch(r"\[(\d+),(\d+),(\d+),([^\]]*)\]", bracket)
        if not m:
            sys.exit("%s: line 2 must be [book1,book2,book3,key]" % name)
        key = m.group(4)
        if key != "-" and key not in LONG_KEYS:
            sys.exit("%s: unknown key %r" % (name, key))
        counts = check_song(name, title, body)
        hymns.append({"name": name, "title": title, "body": body, "key": key,
                      "numbers": tuple(int(m.group(k)) for k in (1, 2, 3)),
                      "counts": counts})
    return hymns


def check_library(hymns):
    titles = [h["title"].upper() for h in hymns]
    for a in titles:
        for b in titles:
            # the library rebuild takes the first index title that contains
            # a file's title, so no title may lie inside another one
            if a != b and a in b:
                sys.exit("title %r lies inside %r" % (a, b))
    if len(set(titles)) != len(titles):
        sys.exit("duplicate titles")
    for book in range(3):
        numbers = [h["numbers"][book] for h in hymns if h["numbers"][book]]
        if len(set(numbers)) != len(numbers):
            sys.exit("book %d: a number is used twice" % (book + 1))


def make_song_files(out, folder):
    hymns = load_hymns(folder)
    if len(hymns) < 40:
        sys.exit("only %d hymns" % len(hymns))
    check_library(hymns)
    hymns.sort(key=lambda h: h["title"].upper())

    buffer_path = os.path.join(out, "filesV2")
    with zipfile.ZipFile(buffer_path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for h in hymns:
            data = b"".join(line.encode("cp1252") + b"\r\n" for line in [h["title"]] + h["body"])
            info = zipfile.ZipInfo(h["name"], ZIP_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0
            info.external_attr = 0x20            # archive bit, like a DOS file
            z.writestr(info, data, compresslevel=9)

    index = ["%s\t[%d,%d,%d,%s]" % ((h["title"],) + h["numbers"] + (h["key"],)) for h in hymns]
    with open(os.path.join(out, "songV2.dta"), "wb") as f:
        f.write(b"".join(line.encode("cp1252") + b"\r\n" for line in index))
    with open(os.path.join(out, "book.dta"), "wb") as f:
        f.write(b"".join(name.encode("cp1252") + b"\r\n" for name in BOOK_NAMES))
