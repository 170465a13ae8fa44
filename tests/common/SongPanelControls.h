/*
 * Finds the song panel's controls by object name, and find stops the run with qFatal when a name
 * is missing. The default member initializers call find, which uses panel, so panel must stay
 * declared before them. The constructor body runs after those initializers and fills the numbered
 * arrays last.
 */
#pragma once

#include "console/widgets/SongPanel.h"
#include "songs/SongSelection.h"
#include "ui/ThemedButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <array>

// The song panel's controls, found by their object names, and the song it shows: what the console
// tests drive and look at.
struct SongPanelControls {
    explicit SongPanelControls(SongPanel& songPanel)
        : panel(songPanel)
        , selection(songPanel.selection())
    {
        // The combo boxes are named cboNumber0 to cboNumber2.
        for (int b = 0; b < 3; ++b)
            cboNumber[std::size_t(b)] = find<QComboBox>(QStringLiteral("cboNumber%1").arg(b));
        // cmdV is indexed by the button's own number 1 to 14, so slot 0 stays null.
        for (int i = 1; i <= 14; ++i)
            cmdV[std::size_t(i)] = find<ThemedButton>(QStringLiteral("cmdV%1").arg(i));
        // cmdC is indexed by the button's number 1 to 6 in the same way, and slot 0 stays null.
        for (int i = 1; i <= 6; ++i)
            cmdC[std::size_t(i)] = find<ThemedButton>(QStringLiteral("cmdC%1").arg(i));
        for (int i = 0; i < 2; ++i) {
            cmdSelectSong[std::size_t(i)] = find<ThemedButton>(QStringLiteral("cmdSelectSong%1").arg(i));
            cmdFav[std::size_t(i)] = find<ThemedButton>(QStringLiteral("cmdFav%1").arg(i));
        }
        // The letter buttons are named cmdLetter0 to cmdLetter25.
        for (int i = 0; i < 26; ++i)
            cmdLetter[std::size_t(i)] = find<ThemedButton>(QStringLiteral("cmdLetter%1").arg(i));
    }

    // findChild searches all descendants, not only direct children. The result is never null,
    // because a missing name aborts the run.
    template <typename T> T* find(const QString& name) const
    {
        T* w = panel.findChild<T*>(name);
        if (!w)
            qFatal("no song panel control %s", qPrintable(name));
        return w;
    }

    // This reference is bound before the pointer members below, whose initializers depend on it.
    SongPanel& panel;
    SongSelection& selection;
    QListWidget* lstTitle = find<QListWidget>(QStringLiteral("lstTitle"));
    QListWidget* lstSearch = find<QListWidget>(QStringLiteral("lstSearch"));
    QLineEdit* txtSearch = find<QLineEdit>(QStringLiteral("txtSearch"));
    QLineEdit* txtKey = find<QLineEdit>(QStringLiteral("txtKey"));
    QLabel* lblSongTitleHead = find<QLabel>(QStringLiteral("lblSongTitleHead"));
    ThemedButton* cmdCycle = find<ThemedButton>(QStringLiteral("cmdCycle"));
    ThemedButton* cmdReset = find<ThemedButton>(QStringLiteral("cmdReset"));
    ThemedButton* cmdKeyHelp = find<ThemedButton>(QStringLiteral("cmdKeyHelp"));
    QComboBox* cboFav = find<QComboBox>(QStringLiteral("cboFav"));
    QComboBox* cboHistory = find<QComboBox>(QStringLiteral("cboHistory"));
    // The {} initializers leave every slot null until the constructor body fills it.
    std::array<QComboBox*, 3> cboNumber {};
    std::array<ThemedButton*, 15> cmdV {}; // 1..14
    std::array<ThemedButton*, 7> cmdC {}; // 1..6
    std::array<ThemedButton*, 2> cmdSelectSong {};
    std::array<ThemedButton*, 26> cmdLetter {};
    std::array<ThemedButton*, 2> cmdFav {};
};
