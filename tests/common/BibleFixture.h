#pragma once

#include "TestSupport.h"
#include "base/TextLines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// A small Bible with the shipped files' shapes: Genesis (3 and 2 verses), Exodus (2), "Kings (II)"
// (1 chapter of 2 verses), books 4 to 65 with one verse each and Revelation with chapters of 1 and 2
// verses. Verse texts read "b c:v". Each file can be replaced before writing.
struct BibleFixture {
    QStringList names;
    std::vector<std::vector<int>> chapters; // verse counts per chapter, books 1..66 at 0..65
    std::vector<int> order; // canonical number at each list position
    QByteArray kjv, book, toc, bookab, twsearchab, crossref;

    BibleFixture()
    {
        for (int b = 1; b <= 66; ++b) {
            names << QStringLiteral("Book %1").arg(b);
            chapters.push_back({1});
            order.push_back(b);
        }
        names[0] = QStringLiteral("Genesis");
        names[1] = QStringLiteral("Exodus");
        names[2] = QStringLiteral("Kings (II)");
        names[65] = QStringLiteral("Revelation");
        chapters[0] = {3, 2};
        chapters[1] = {2};
        chapters[2] = {2};
        chapters[65] = {1, 2};
        build();
    }

    int totalVerses() const
    {
        int total = 0;
        for (const auto& book : chapters)
            for (int v : book)
                total += v;
        return total;
    }

    // Regenerates every file from names, chapters and order.
    void build()
    {
        QStringList verses, xrefs, abbreviations;
        toc.clear();
        for (int b = 1; b <= 66; ++b) {
            for (size_t c = 1; c <= chapters[size_t(b - 1)].size(); ++c) {
                const int count = chapters[size_t(b - 1)][c - 1];
                toc += char(count + 32);
                for (int v = 1; v <= count; ++v) {
                    verses << QStringLiteral("%1 %2:%3").arg(b).arg(c).arg(v);
                    xrefs << QStringLiteral("B%1 %2:%3;B%4 1:1;").arg(b).arg(c).arg(v).arg(b % 66 + 1);
                }
            }
            toc += "\r\n";
            abbreviations << QStringLiteral("B%1").arg(b);
        }
        QStringList bookLines = names;
        for (int k : order)
            bookLines << QString::number(k);
        kjv = TextLines::join(verses);
        book = TextLines::join(bookLines);
        bookab = TextLines::join({QStringLiteral("header"), QString(), QString(), QStringLiteral("gen"),
            QStringLiteral("Genesis"), QStringLiteral("1"), QStringLiteral("1")});
        twsearchab = TextLines::join(abbreviations);
        crossref = TextLines::join(xrefs);
    }

    // Writes the six files into the folder (with "/"); a null array leaves that file out.
    void write(const QString& folder) const
    {
        const std::pair<const char*, const QByteArray*> files[] = {{"kjv.txt", &kjv}, {"book.txt", &book},
            {"toc.txt", &toc}, {"bookab.txt", &bookab}, {"twsearchab.txt", &twsearchab}, {"crossref.txt", &crossref}};
        for (const auto& [name, bytes] : files) {
            if (!bytes->isNull())
                writeFile(folder + QString::fromLatin1(name), *bytes);
        }
    }
};
