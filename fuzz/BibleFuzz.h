#pragma once

// The small Bible of the scripture tests with one of its files replaced by the input.

#include "FuzzSupport.h"
#include "LoadedBible.h"
#include "base/ErrorReport.h"

#include <memory>

namespace Fuzz {

enum class BibleFile { Kjv, Book, Toc, Bookab, Twsearchab, Crossref, Count };

// The fixture with `file` holding `bytes`; null when LoadBible refused it (start-up then stops with a message).
inline std::unique_ptr<LoadedBible> loadBible(BibleFile file, const QByteArray& bytes)
{
    static const BibleFixture good;
    BibleFixture fixture = good;
    QByteArray* const files[]
        = {&fixture.kjv, &fixture.book, &fixture.toc, &fixture.bookab, &fixture.twsearchab, &fixture.crossref};
    *files[int(file)] = bytes;
    try {
        auto loaded = std::make_unique<LoadedBible>(&fixture);
        loaded->open();
        return loaded;
    } catch (const VersalumError&) {
        return nullptr;
    }
}

} // namespace Fuzz
