#pragma once

#include "information/RotationState.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class DataFolders;
class SettingsStore;
class SnapshotPort;
class UserMessages;

// The scripture rotation's theme files ("*.vrs" in the program data folder, one "reference|text" line
// per verse) and the operations of the rotation window on the current theme.
class modVerses {
public:
    modVerses(const DataFolders& folders, SettingsStore& settings, UserMessages& messages);

    static inline const QString DefaultTheme = QStringLiteral("verses.vrs");
    static inline const QString DefaultVerse = QStringLiteral(
        "Psalms 100:4|Enter into his gates with thanksgiving, and into his courts with praise: be thankful unto "
        "him, and bless his name.");

    // "Current Theme": the file name of the current theme in the program data folder.
    QString CurrentTheme() const;
    QString themePath() const;

    // Start-up: a missing current theme is copied from the program folder's verses.vrs, or made
    // holding the default verse.
    void ensureCurrentTheme();

    void ReadVerse();
    void SaveVerse();
    void AddVerse(const QString& VerseReference, const QString& VerseText);
    // Called after AddVerse, so an open rotation window shows the new verse at once.
    std::function<void()> verseAdded;
    void LoadScriptures(RotationState& rotation) const;

    // Lines of the current theme, counted from 1; entry 0 is a scratch slot.
    std::vector<QString> RotationVerses {QString()};
    int RotationVerseCount = 0;

    // The rotation window's list: raw "reference|text" lines in the order shown.
    QStringList themeList;
    // Fills the window's list from RotationVerses.
    void fillList();
    // How a line is shown in the window: "|" as a no-break space.
    static QString displayText(const QString& line);

    // Swaps the verse the list shows at `index` (0-based; the list may be shuffled) with its neighbour in
    // the theme, rewrites the theme and refills the list. Returns the moved verse's new index, or -1 when
    // it cannot move.
    int moveVerse(int index, bool up);
    // Asks "The selected verse will be deleted. Continue?"; on Yes removes the verse the list shows at
    // index from the file.
    bool removeVerse(int index);

    // A whole number from lo to hi: the whole part of (hi - lo + 1) * r + lo, r uniform in [0, 1).
    int RandomBetween(int lo, int hi);
    void seedRandom(quint32 seed) { m_random.seed(seed); }
    // Puts the list in a random order; RotationVerses and the file keep theirs until saved.
    void shuffleList();

    // New theme named by the operator; asks whether to keep the current verses. False when nothing changed.
    bool newTheme(const QString& name);
    // Writes the list to the chosen file name in the program data folder (".vrs.vrs" becomes ".vrs")
    // and makes it current.
    bool saveTheme(const QString& chosenPath);
    // Makes the chosen file's name current and reads it from the program data folder.
    void loadTheme(const QString& chosenPath);

    // The themes in the program data folder other than the current one, by name without ".vrs": those the
    // operator may delete.
    QStringList otherThemes() const;
    // Asks "Delete the theme "Easter"?" (No by default); on Yes takes a snapshot and removes the file. The
    // current theme is never deleted: the rotation reads it.
    bool deleteTheme(const QString& name);
    // Where a theme's deletion is kept first; none in tests.
    SnapshotPort* snapshots = nullptr;

    // ".vrs.vrs" reduced to ".vrs", folders dropped.
    static QString themeFileName(const QString& chosenPath);

private:
    void setCurrentTheme(const QString& name);
    // The RotationVerses entry (from 1) of the verse the list shows at index.
    int shownVerse(int index) const;

    const DataFolders& m_folders;
    SettingsStore& m_settings;
    UserMessages& m_messages;
    QRandomGenerator m_random;
};
