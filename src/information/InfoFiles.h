#pragma once

#include <QString>
#include <QStringList>

namespace InfoFiles {

// Appends lines to a legacy text file. When the file's last line has no line end (a file edited by
// hand), a CR LF goes first so the new line does not run into it.
void appendOnNewLine(const QString& path, const QStringList& lines);

} // namespace InfoFiles
