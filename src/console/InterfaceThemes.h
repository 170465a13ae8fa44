#pragma once

#include "console/InterfaceColors.h"

#include <QString>
#include <QStringList>

// The console's colour themes: "<name>.pal" files in the program data folder, 25 colour values one a
// line. A name ending in "$" marks one of the themes shipped with the program.
namespace InterfaceThemes {

inline const QString Extension = QStringLiteral(".pal");

// The theme names in the folder (file names without the extension), sorted without regard to case.
QStringList ReadAllThemes(const QString& dataFolder);

// A theme name becomes a file name: it must be a plain name that stays inside the data folder.
bool isValidName(const QString& name);
// The text shown when a name is refused.
QString invalidNameText();

QString themePath(const QString& dataFolder, const QString& name);

// The theme file's lines in file order, from the colours; and the colours from the lines. Reading
// throws VersalumError with a message the operator can act on when the file holds fewer than 25
// numbers or a line that is no number: a half-read theme would leave the console in mixed colours.
QStringList themeLines(const InterfaceColors& colors);
InterfaceColors colorsFromLines(const QStringList& lines, const QString& name);

// Throws VersalumError: a missing or unreadable file, too few numbers, a bad line.
InterfaceColors ReadTheme(const QString& dataFolder, const QString& name);
// Writes the theme as a whole (the old file stays when writing fails). Throws VersalumError.
void SaveTheme(const QString& dataFolder, const QString& name, const InterfaceColors& colors);
// Throws VersalumError when the file is there and cannot be removed.
void DeleteTheme(const QString& dataFolder, const QString& name);

} // namespace InterfaceThemes
