/*
 * Keeps the current scripture theme in memory and edits it for the rotation window. The theme is a
 * text file of "reference|text" lines in the program data folder, named by the CurrentTheme
 * setting. ReadVerse loads it into RotationVerses, counted from 1 with slot 0 as scratch, and
 * fillList copies it into themeList. Edits write the file back, then ReadVerse and fillList
 * refresh both copies. A shuffle reorders only themeList, so shownVerse maps a list row back to
 * its theme entry before a verse is moved or removed. Most file errors are caught and reported
 * through UserMessages instead of reaching the caller.
 */
#include "information/modVerses.h"

#include "backup/SnapshotPort.h"
#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "base/modFileOps.h"
#include "information/InfoFiles.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
// The module name passed with each error report from this file.
const QString Module = u"modVerses"_s;
} // namespace

modVerses::modVerses(const DataFolders& folders, SettingsStore& settings, UserMessages& messages)
    : m_folders(folders)
    , m_settings(settings)
    , m_messages(messages)
    ,
    // Each run shuffles differently; tests seed it for a repeatable order.
    m_random(QRandomGenerator::global()->generate())
{
}

QString modVerses::CurrentTheme() const
{
    // An unset or empty setting falls back to verses.vrs.
    const QString theme = Settings::CurrentTheme.read(m_settings);
    return theme.isEmpty() ? DefaultTheme : theme;
}

QString modVerses::themePath() const
{
    // Plain concatenation: the folder string and the theme's file name are joined as they are.
    return m_folders.ProgramDataFolder + CurrentTheme();
}

void modVerses::setCurrentTheme(const QString& name)
{
    Settings::CurrentTheme.write(m_settings, name);
}

void modVerses::ensureCurrentTheme()
{
    // The order is: keep an existing file, else copy the program folder's verses.vrs under the
    // current theme's name, else write the default verse.
    try {
        const QString path = themePath();
        if (modFileOps::File_Exists(path))
            return;
        const QString shipped = m_folders.ProgramFolder + DefaultTheme;
        // If the copy fails, the code goes on to write the default verse.
        if (modFileOps::File_Exists(shipped) && modFileOps::replaceFile(shipped, path))
            return;
        const QString defaultPath = m_folders.ProgramDataFolder + DefaultTheme;
        // An existing verses.vrs holds the operator's verses: it is never overwritten here.
        if (!modFileOps::File_Exists(defaultPath))
            TextLines::write(defaultPath, {DefaultVerse});
        // A missing theme of another name starts with the default verse rather than an error at every start.
        if (path != defaultPath)
            TextLines::write(path, {DefaultVerse});
    } catch (const std::exception& e) {
        // The error is reported, not thrown, so start-up goes on.
        m_messages.report(u"ensureCurrentTheme"_s, Module, e, 10);
    }
}

void modVerses::ReadVerse()
{
    // Reset first, so a missing or unreadable file leaves an empty rotation instead of stale
    // verses.
    RotationVerseCount = 0;
    RotationVerses.assign(1, QString());
    try {
        const QString path = themePath();
        // Thrown only to reach the report below; the rotation stays empty.
        if (!modFileOps::File_Exists(path))
            throw VersalumError(ErrorNumber::FileNotFound, u"File not found"_s);
        // An empty file gives zero verses without being read.
        if (QFileInfo(path).size() == 0)
            return;
        const QStringList lines = TextLines::read(path);
        // Appended after slot 0, so the file's first line becomes entry 1.
        RotationVerses.insert(RotationVerses.end(), lines.begin(), lines.end());
        RotationVerseCount = int(lines.size());
    } catch (const std::exception& e) {
        m_messages.report(u"ReadVerse"_s, Module, e, 20);
    }
}

void modVerses::SaveVerse()
{
    try {
        QStringList lines;
        // Entries 1 to RotationVerseCount in theme order; the scratch slot is never written.
        for (int i = 1; i <= RotationVerseCount; ++i)
            lines.append(RotationVerses[i]);
        TextLines::write(themePath(), lines);
    } catch (const std::exception& e) {
        m_messages.report(u"SaveVerse"_s, Module, e, 10);
    }
}

void modVerses::AddVerse(const QString& VerseReference, const QString& VerseText)
{
    // Trailing spaces of the reference are cut, e.g. "John 3:16  " gives "John 3:16|" followed by
    // the text.
    qsizetype end = VerseReference.size();
    while (end > 0 && VerseReference[end - 1] == u' ')
        --end;
    const QString line = VerseReference.left(end) + u'|' + VerseText;
    // Memory is updated before the file; if the append fails, the verse stays in memory but not in
    // the file.
    RotationVerses.push_back(line);
    ++RotationVerseCount;
    try {
        InfoFiles::appendOnNewLine(themePath(), {line});
    } catch (const std::exception& e) {
        m_messages.report(u"AddVerse"_s, Module, e, 20);
    }
    // Called even when the write failed.
    if (verseAdded)
        verseAdded();
}

void modVerses::LoadScriptures(RotationState& rotation) const
{
    rotation.RotationItems = RotationVerses;
    // The whole vector is copied, scratch slot included, so slot 0 is emptied for the rotation.
    rotation.RotationItems[0].clear();
    rotation.RotationCount = RotationVerseCount;
}

void modVerses::fillList()
{
    // Rebuilt in theme order, which undoes any shuffle.
    themeList.clear();
    for (int i = 1; i <= RotationVerseCount; ++i)
        themeList.append(RotationVerses[i]);
}

QString modVerses::displayText(const QString& line)
{
    QString shown = line;
    return shown.replace(u'|', QChar(160));
}

int modVerses::shownVerse(int index) const
{
    // An out-of-range row maps to index + 1, and the callers then reject anything outside 1 to
    // RotationVerseCount.
    if (index < 0 || index >= themeList.size())
        return index + 1;
    // After a shuffle the list no longer follows the theme's order: find the shown verse in it.
    if (index + 1 <= RotationVerseCount && RotationVerses[size_t(index + 1)] == themeList[index])
        return index + 1;
    // With duplicate lines the first match wins, e.g. identical verses in entries 2 and 5 both map
    // to 2.
    for (int i = 1; i <= RotationVerseCount; ++i)
        if (RotationVerses[size_t(i)] == themeList[index])
            return i;
    // A row not found in the theme falls back to its own position.
    return index + 1;
}

int modVerses::moveVerse(int index, bool up)
{
    const int from = shownVerse(index);
    const int to = up ? from - 1 : from + 1;
    // Moving the first verse up or the last one down returns -1 and writes nothing.
    if (from < 1 || from > RotationVerseCount || to < 1 || to > RotationVerseCount)
        return -1;
    // Slot 0 serves as the swap's temporary and is emptied afterwards.
    RotationVerses[0] = RotationVerses[from];
    RotationVerses[from] = RotationVerses[to];
    RotationVerses[to] = RotationVerses[0];
    RotationVerses[0].clear();
    SaveVerse();
    fillList();
    // fillList restores theme order, so the moved verse's row is to - 1: row 2 showing entry 3 and
    // moved up gives to = 2 and returns 1.
    return to - 1;
}

bool modVerses::removeVerse(int index)
{
    const int at = shownVerse(index);
    if (at < 1 || at > RotationVerseCount)
        return false;
    if (m_messages.show(UserMessages::Icon::Question, u"The selected verse will be deleted. Continue?"_s,
            UserMessages::Buttons::YesNo)
        != UserMessages::Yes)
        return false;
    // The entry is emptied and only non-empty lines are written, so it drops out (any blank line
    // does as well).
    RotationVerses[at].clear();
    try {
        QStringList lines;
        for (int i = 1; i <= RotationVerseCount; ++i)
            if (!RotationVerses[i].isEmpty())
                lines.append(RotationVerses[i]);
        TextLines::write(themePath(), lines);
    } catch (const std::exception& e) {
        // Reported under the window's own names.
        m_messages.report(u"cmdDelete_Click"_s, u"forScripture"_s, e, 20);
    }
    // Re-read so the count and the entries match the file again.
    ReadVerse();
    fillList();
    return true;
}

int modVerses::RandomBetween(int lo, int hi)
{
    // For lo = 1 and hi = 4: r = 0 gives 1, and r = 0.99 gives 4.96, cut to 4, so both ends can
    // occur.
    return int((hi - lo + 1) * m_random.generateDouble() + lo);
}

void modVerses::shuffleList()
{
    const int n = RotationVerseCount;
    std::vector<int> places(n + 1), order(n + 1);
    for (int i = 1; i <= n; ++i)
        places[i] = i;
    // Each step draws one of the a places still unused for position a and moves the last unused
    // one into its slot, so each entry from 1 to n appears once; with n = 0 the list ends up
    // empty.
    for (int a = n; a >= 1; --a) {
        const int b = RandomBetween(1, a);
        order[a] = places[b];
        places[b] = places[a];
    }
    themeList.clear();
    for (int i = 1; i <= n; ++i)
        themeList.append(RotationVerses[order[i]]);
}

QString modVerses::themeFileName(const QString& chosenPath)
{
    QString name = QFileInfo(chosenPath).fileName();
    // E.g. "/data/Easter.vrs.vrs" becomes "Easter.vrs".
    return name.replace(u".vrs.vrs"_s, u".vrs"_s, Qt::CaseInsensitive);
}

bool modVerses::newTheme(const QString& name)
{
    // An empty name is refused without a message.
    if (name.isEmpty())
        return false;
    // The name becomes a file in the data folder and must not lead out of it.
    if (name.contains(u'/') || name.contains(u'\\') || name == u"."_s || name == u".."_s) {
        m_messages.inform(u"A theme name cannot contain \"/\" or \"\\\"."_s);
        return false;
    }
    const QString fileName = name + u".vrs"_s;
    const QString path = m_folders.ProgramDataFolder + fileName;
    // Emptying an existing theme by typing its name would lose its verses without a word.
    if (QFileInfo(path).size() > 0
        && m_messages.show(UserMessages::Icon::Question,
               u"The theme \""_s + name + u"\" already exists. Replace it with the new theme?"_s,
               UserMessages::Buttons::YesNo)
            != UserMessages::Yes)
        return false;
    // The setting changes before the file is written.
    setCurrentTheme(fileName);
    // With an empty list there is no question. On No the verses in memory are dropped; on Yes they
    // stay in memory but not in the new file.
    if (!themeList.isEmpty()
        && m_messages.show(UserMessages::Icon::Question,
               u"Do you want to include the current Scriptures in the theme?"_s, UserMessages::Buttons::YesNo)
            != UserMessages::Yes) {
        RotationVerseCount = 0;
        RotationVerses.assign(1, QString());
        themeList.clear();
    }
    try {
        // The new file starts empty; kept verses reach it only when saved.
        TextLines::writeBytes(path, QByteArray());
    } catch (const std::exception& e) {
        m_messages.report(u"mnuTheme_Click"_s, u"forScripture"_s, e, 40);
    }
    return true;
}

QStringList modVerses::otherThemes() const
{
    QStringList names;
    const QString current = CurrentTheme();
    // Sorted by name ignoring case. completeBaseName drops only the last suffix, so "a.b.vrs" is
    // listed as "a.b".
    for (const QFileInfo& file :
        QDir(m_folders.ProgramDataFolder).entryInfoList({u"*.vrs"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (file.fileName().compare(current, Qt::CaseInsensitive) != 0)
            names.append(file.completeBaseName());
    return names;
}

bool modVerses::deleteTheme(const QString& name)
{
    // Only a theme the list offered: a bare name, never a path, and never the current theme.
    if (name.isEmpty() || !otherThemes().contains(name))
        return false;
    if (m_messages.show(UserMessages::Icon::Question, u"Delete the theme \""_s + name + u"\"?"_s,
            UserMessages::Buttons::YesNoDefaultNo)
        != UserMessages::Yes)
        return false;
    // The snapshot is taken before removal and remains even if the removal fails.
    snapshotBefore(snapshots, SnapshotAction::ThemeDelete, u'"' + name + u'"');
    if (!QFile::remove(m_folders.ProgramDataFolder + name + u".vrs"_s)) {
        m_messages.show(UserMessages::Icon::Exclamation, u"The theme \""_s + name + u"\" could not be deleted."_s);
        return false;
    }
    return true;
}

bool modVerses::saveTheme(const QString& chosenPath)
{
    const QString name = themeFileName(chosenPath);
    if (name.isEmpty())
        return false;
    try {
        // themeList holds the shown order, so a shuffled list is saved shuffled.
        TextLines::write(m_folders.ProgramDataFolder + name, themeList);
    } catch (const std::exception& e) {
        // The current theme stays as it was, so nothing points at a file that was not written.
        m_messages.report(u"mnuTheme_Click"_s, u"forScripture"_s, e, 30);
        return false;
    }
    // Made current only after a successful write, then re-read so RotationVerses follows the saved
    // order.
    setCurrentTheme(name);
    ReadVerse();
    fillList();
    return true;
}

void modVerses::loadTheme(const QString& chosenPath)
{
    // Only the file name is kept. A file chosen elsewhere is read from the data folder, and a
    // missing one is reported by ReadVerse.
    const QString name = QFileInfo(chosenPath).fileName();
    if (name.isEmpty())
        return;
    setCurrentTheme(name);
    ReadVerse();
    fillList();
}
