#pragma once

#include "scripture/Translation.h"

#include <QByteArray>
#include <QString>
#include <optional>

class modBible;

// A church's own translation file made into the program's translation file. Read: OSIS XML, Zefania
// XML, and USFM as eBible.org distributes it (one file a book, in a folder or a zip). The verses are
// placed by the King James numbering; a verse beyond it is kept as an extra verse, books outside the 66
// are left out. Nothing is installed here: the caller installs the bytes once the whole input was read.
namespace TranslationImport {

constexpr qint64 MaxFileBytes = 64 * 1024 * 1024; // one file, or all of a zip's books together

// The input: a file (.xml, .osis, .usfm, .sfm, .zip) or a folder of USFM files. meta names the
// translation; its empty fields are taken from the input (title, language, rights) or, for the
// abbreviation, from the file name. On failure nullopt and the reason, naming the file and the line.
std::optional<QByteArray> read(
    const QString& path, const modBible& kjv, const TranslationHeader& meta, QString* error = nullptr);

// Canonical book 1..66 of an OSIS book name ("Gen", "1John") or a USFM book code ("GEN", "1JN"); 0 for none.
int osisBook(const QString& name);
int usfmBook(const QString& code);

} // namespace TranslationImport
