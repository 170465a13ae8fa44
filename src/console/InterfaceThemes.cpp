/*
 * Lists, reads, saves and deletes console colour themes, each a text file in the data folder named
 * after the theme plus Extension. A file holds one colour number per line in fileOrder's sequence,
 * not in colour-number order; themeLines writes that sequence and colorsFromLines reads it back.
 * Every operation that builds a path first checks the name with isValidName, which refuses
 * slashes, backslashes, control characters, empty names, "." and "..".
 */
#include "console/InterfaceThemes.h"

#include "base/ErrorReport.h"
#include "base/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace InterfaceThemes {

namespace {

using namespace InterfaceColor;

// The colour number held by each line of a theme file, line 1 first.
constexpr std::array<int, Count> fileOrder {FormColor, ActiveColor, ActiveColorText, InactiveColor, InactiveColorText,
    ActiveButton, ActiveButtonText, InactiveButton, InactiveButtonText, TextColor, TextBackgroundColor, ButtonTextColor,
    ButtonBackgroundColor, BlankButtonBackgroundColor, BlankButtonForegroundColor, BlackButtonBackgroundColor,
    BlackButtonForegroundColor, SearchBackgroundColor, SearchForegroundColor, CrossReferenceButtonBackgroundColor,
    CrossReferenceButtonText, InfoButtonsBackgroundColor, InfoButtonsText, TypingColor, TypingBackgroundColor};

} // namespace

QStringList ReadAllThemes(const QString& dataFolder)
{
    QStringList names;
    // Only files, matched by extension; NoSort because the names are sorted case-insensitively
    // below.
    const QFileInfoList files = QDir(dataFolder).entryInfoList({u"*"_s + Extension}, QDir::Files, QDir::NoSort);
    for (const QFileInfo& file : files) {
        // The part from the last "." on is dropped, as the list shows names.
        const QString fileName = file.fileName();
        // lastIndexOf gives -1 when there is no ".", and left(-1) returns the whole name; "a.b.c"
        // becomes "a.b".
        names.append(fileName.left(fileName.lastIndexOf(u'.')));
    }
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return names;
}

bool isValidName(const QString& name)
{
    // Emptiness and "." or ".." are tested on the trimmed name, while separators and control
    // characters are refused anywhere in the untrimmed one.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed == u"."_s || trimmed == u".."_s)
        return false;
    return std::none_of(name.begin(), name.end(),
        [](QChar c) { return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control; });
}

QString invalidNameText()
{
    return u"A theme name cannot contain \"/\" or \"\\\". Please supply another name."_s;
}

QString themePath(const QString& dataFolder, const QString& name)
{
    // No separator is added, so dataFolder must already end in "/".
    return dataFolder + name + Extension;
}

QStringList themeLines(const InterfaceColors& colors)
{
    QStringList lines;
    for (int n : fileOrder)
        lines.append(QString::number(colors[n]));
    return lines;
}

InterfaceColors colorsFromLines(const QStringList& lines, const QString& name)
{
    InterfaceColors colors;
    // Only the first Count lines are read; any further lines are ignored.
    for (int line = 0; line < Count; ++line) {
        // A short file throws at its first missing line, before anything is returned, so the
        // caller's colours stay as they were.
        if (line >= lines.size())
            throw VersalumError(ErrorNumber::InputPastEnd,
                u"The theme \""_s + name + u"\" holds "_s + QString::number(lines.size()) + u" colours where "_s
                    + QString::number(Count) + u" are needed. The colours were not changed."_s);
        bool ok = false;
        // Surrounding spaces are allowed; toInt reads base 10 with an optional sign, so "-1"
        // passes and "12abc" fails.
        const int value = lines[line].trimmed().toInt(&ok);
        if (!ok)
            throw VersalumError(ErrorNumber::TypeMismatch,
                u"Line "_s + QString::number(line + 1) + u" of the theme \""_s + name
                    + u"\" is not a colour number: \""_s + lines[line].trimmed()
                    + u"\". The colours were not changed."_s);
        // The line index maps through fileOrder: the second line (index 1) sets ActiveColor.
        colors[fileOrder[std::size_t(line)]] = value;
    }
    return colors;
}

InterfaceColors ReadTheme(const QString& dataFolder, const QString& name)
{
    if (!isValidName(name))
        throw VersalumError(ErrorNumber::InvalidCall, invalidNameText());
    QStringList lines;
    try {
        lines = TextLines::read(themePath(dataFolder, name));
    } catch (const VersalumError& error) {
        // Keeps the error's number and wraps its description with the theme's name.
        throw VersalumError(error.number(),
            u"The theme \""_s + name + u"\" could not be read ("_s + error.description()
                + u"). The colours were not changed."_s);
    }
    return colorsFromLines(lines, name);
}

void SaveTheme(const QString& dataFolder, const QString& name, const InterfaceColors& colors)
{
    if (!isValidName(name))
        throw VersalumError(ErrorNumber::InvalidCall, invalidNameText());
    // Overwrites an existing theme of the same name.
    TextLines::write(themePath(dataFolder, name), themeLines(colors));
}

void DeleteTheme(const QString& dataFolder, const QString& name)
{
    if (!isValidName(name))
        throw VersalumError(ErrorNumber::InvalidCall, invalidNameText());
    QFile file(themePath(dataFolder, name));
    // A missing file is no error; only a failed removal throws.
    if (file.exists() && !file.remove())
        throw VersalumError(ErrorNumber::PermissionDenied,
            u"The theme \""_s + name + u"\" could not be deleted: "_s + file.errorString());
}

} // namespace InterfaceThemes
