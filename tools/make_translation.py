#!/usr/bin/env python3
"""Generate a shipped Bible translation file for data/translations/.

Usage:  python3 tools/make_translation.py MODULE ABBREVIATION [--osis FILE] [--out DIR]
        python3 tools/make_translation.py --all [--out DIR]

Needs (data-build time only; neither the build nor the program uses them):
  * Debian's libsword-utils, for mod2osis, which exports an installed SWORD
    module as OSIS XML (run here unless --osis names a file holding its output);
  * the module itself: sword-text-web (engWEB2015eb), sword-text-sparv
    (spaRV1909eb), installed under /usr/share/sword.
The program does not link libsword (GPL-2-only): this script runs mod2osis as a
separate program and writes the program's own file format.

The file (one translation a file, CR LF line ends)
  Line 1 "Versalum Bible 1", then "Key=Value" lines: Name, Abbreviation,
  Language, Encoding (windows-1252 when every character of the text has a
  Windows-1252 byte, else utf-8), Licence, Verses (how many verses hold text),
  Extra (how many extra lines close the file); then one empty line.
  Then one line per verse of the King James scheme (data/toc.txt), in its
  running order, exactly as kjv.txt: 31,102 lines. A verse the translation
  lacks is an empty line. Then the Extra lines, each "book chapter verse", a
  TAB and the text, for verses beyond the King James scheme (book 1..66).
  A verse's text is the OSIS verse without notes and titles (psalm
  superscriptions, headings), with runs of white space collapsed to one space.
  Books outside the 66 (the deuterocanon) are left out.

The output depends only on the inputs: running it twice gives identical bytes.
"""

import argparse
import html
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

SHIPPED = {
    "WEB": {
        "module": "engWEB2015eb",
        "name": "World English Bible",
        "language": "en",
        "licence": "Public domain. The World English Bible (2015 edition) by eBible.org, from Debian's "
        "sword-text-web. \"World English Bible\" is a trademark of eBible.org; changed texts must not "
        "carry that name.",
    },
    "RV1909": {
        "module": "spaRV1909eb",
        "name": "Reina-Valera 1909",
        "language": "es",
        "licence": "Public domain (dominio público). Santa Biblia Reina-Valera 1909 by eBible.org, from "
        "Debian's sword-text-sparv.",
        # The module says it follows the King James scheme, but a few chapters keep the Spanish
        # numbering under King James keys. Each was checked against the King James text:
        # chapter N+1 of the module begins with the last verse of N, and its last key holds its
        # last two verses together;
        "shifted": [("Num", 12), ("Num", 29), ("1Sam", 23), ("Hos", 11), ("Jonah", 1)],
        # single verses under the key before theirs (the verse before holds both texts);
        "moved": {"2Chr.33.25": "2Chr.33.24", "2Chr.33.24": None, "2Cor.13.14": "2Cor.13.13", "2Cor.13.13": None},
        # runs of verses under other numbers (King James key, module key, count): Job 38:39-41 and
        # 39:1-26 are the module's 39:1-29, Job 40:6-24 its 40:1-19;
        "renumbered": [("Job.38.39", "Job.39.1", 3), ("Job.39.1", "Job.39.4", 26), ("Job.40.6", "Job.40.1", 19)],
        # and one module verse holding several King James ones, cut where each begins (checked against
        # the King James text; a beginning not found stops the build rather than misplace a verse).
        "split": {
            "Job.39.30": [
                ("Job.39.27", "¿Se remonta el águila"),
                ("Job.39.28", "Ella habita"),
                ("Job.39.29", "Desde allí acecha"),
                ("Job.39.30", "Sus pollos chupan"),
                ("Job.40.1", "A más de eso respondió"),
                ("Job.40.2", "¿Es sabiduría contender"),
                ("Job.40.3", "Y respondió Job"),
                ("Job.40.4", "He aquí que yo soy vil"),
                ("Job.40.5", "Una vez hablé"),
            ],
        },
    },
}


def kjv_scheme():
    """Verse counts per book and chapter, from toc.txt (one line a book, a byte a chapter)."""
    raw = open(os.path.join(DATA, "toc.txt"), "rb").read().split(b"\r\n")
    return [[b - 32 for b in line] for line in raw[:66]]


def osis_books():
    names = open(os.path.join(DATA, "twsearchab.txt"), "rb").read().decode("cp1252").split("\r\n")
    return {name: n for n, name in enumerate(names[:66], 1)}


VERSE = re.compile(r'<verse\b[^>]*\bosisID="([^"]+)"[^>]*>(.*?)</verse>', re.S)
DROPPED = re.compile(r"<note\b.*?</note>|<title\b.*?</title>", re.S)
TAG = re.compile(r"<[^>]*>")


def verse_text(fragment):
    """The verse's words: notes and titles left out."""
    # A note, or words the translators added, may stand against the next word with no space of its
    # own ("God<note/>created", "uno<transChange>llamado").
    fragment = re.sub(r"</?transChange\b[^>]*>", "\x00", DROPPED.sub("\x00", fragment))
    text = TAG.sub("", fragment)
    text = re.sub(r"(?<=\w)\x00(?=\w)", " ", html.unescape(text)).replace("\x00", "")
    return re.sub(r"\s+", " ", text).strip()


def read_osis(path):
    # mod2osis does not always write well-formed XML (a quotation closing in a later verse), so each
    # verse element is taken on its own.
    verses = {}
    for match in VERSE.finditer(open(path, encoding="utf-8").read()):
        text = verse_text(match.group(2))
        for one in match.group(1).split():
            verses.setdefault(one, text)
    return verses


def realign(info, verses, scheme, books):
    """Moves the verses the module keeps under other keys to their King James keys."""
    original = dict(verses)
    for osis, n in info.get("shifted", []):
        last = scheme[books[osis] - 1][n - 1]
        following = scheme[books[osis] - 1][n]
        verses["%s.%d.%d" % (osis, n, last)] = original.get("%s.%d.1" % (osis, n + 1), "")
        for v in range(1, following + 1):
            verses["%s.%d.%d" % (osis, n + 1, v)] = original.get("%s.%d.%d" % (osis, n + 1, v + 1), "")
    for target, source in info.get("moved", {}).items():
        verses[target] = original.get(source, "") if source else ""
    for target, source, count in info.get("renumbered", []):
        book, chapter, verse = target.split(".")
        s_book, s_chapter, s_verse = source.split(".")
        for k in range(count):
            verses["%s.%s.%d" % (book, chapter, int(verse) + k)] = original.get(
                "%s.%s.%d" % (s_book, s_chapter, int(s_verse) + k), ""
            )
    for source, parts in info.get("split", {}).items():
        text = original.get(source, "")
        starts = []
        for target, beginning in parts:
            at = text.find(beginning, starts[-1] if starts else 0)
            if at < 0:
                raise SystemExit("%s: \"%s\" not found; the verse split needs checking" % (source, beginning))
            starts.append(at)
        for k, (target, _) in enumerate(parts):
            end = starts[k + 1] if k + 1 < len(parts) else len(text)
            verses[target] = text[starts[k]:end].strip()


def build(abbreviation, info, osis_path):
    scheme = kjv_scheme()
    books = osis_books()
    verses = read_osis(osis_path)
    realign(info, verses, scheme, books)
    lines, extra = [], []
    placed = set()
    for b, chapters in enumerate(scheme, 1):
        osis = [k for k, v in books.items() if v == b][0]
        for c, count in enumerate(chapters, 1):
            for v in range(1, count + 1):
                key = "%s.%d.%d" % (osis, c, v)
                lines.append(verses.get(key, ""))
                placed.add(key)
    for key in sorted(verses, key=lambda k: (books.get(k.split(".")[0], 0), *map(int, k.split(".")[1:]))):
        book = key.split(".")[0]
        if key in placed or book not in books or not verses[key]:
            continue
        _, c, v = key.split(".")
        extra.append("%d %s %s\t%s" % (books[book], c, v, verses[key]))
    body = lines + extra
    try:
        "\n".join(body).encode("cp1252")
        encoding = "windows-1252"
    except UnicodeEncodeError:
        encoding = "utf-8"
    header = [
        "Versalum Bible 1",
        "Name=" + info["name"],
        "Abbreviation=" + abbreviation,
        "Language=" + info["language"],
        "Encoding=" + encoding,
        "Licence=" + info["licence"],
        "Verses=%d" % (sum(1 for t in lines if t) + len(extra)),
        "Extra=%d" % len(extra),
        "",
    ]
    # The header is always UTF-8 (a licence may name anything); the verses use the declared encoding.
    head = ("\r\n".join(header) + "\r\n").encode("utf-8")
    text = ("\r\n".join(body) + "\r\n").encode("cp1252" if encoding == "windows-1252" else "utf-8")
    missing = [i + 1 for i, t in enumerate(lines) if not t]
    return head + text, missing, extra


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("module", nargs="?")
    parser.add_argument("abbreviation", nargs="?")
    parser.add_argument("--osis")
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--out", default=os.path.join(DATA, "translations"))
    args = parser.parse_args()
    wanted = list(SHIPPED) if args.all else [args.abbreviation]
    os.makedirs(args.out, exist_ok=True)
    for abbreviation in wanted:
        info = dict(SHIPPED.get(abbreviation, {}))
        if args.module:
            info.setdefault("module", args.module)
        info.setdefault("name", abbreviation)
        info.setdefault("language", "")
        info.setdefault("licence", "")
        osis = args.osis
        if not osis:
            osis = os.path.join(args.out, ".%s.osis" % abbreviation)
            with open(osis, "wb") as out:
                subprocess.run(["mod2osis", info["module"]], stdout=out, stderr=subprocess.DEVNULL, check=True)
        data, missing, extra = build(abbreviation, info, osis)
        if not args.osis:
            os.remove(osis)
        target = os.path.join(args.out, abbreviation + ".vbible")
        with open(target + ".tmp", "wb") as f:
            f.write(data)
        os.replace(target + ".tmp", target)
        print("%s: %d bytes, %d verses missing, %d extra" % (target, len(data), len(missing), len(extra)),
              file=sys.stderr)


if __name__ == "__main__":
    main()
