#pragma once

#include "BibleFixture.h"
#include "base/DataFolders.h"
#include "base/Progress.h"
#include "scripture/ScriptureNavigation.h"
#include "scripture/modBible.h"

#include <QTemporaryDir>
#include <memory>

// A Bible loaded from a temporary folder and a navigation over it. The fixture's files are written first (none
// for a null fixture); missing files are copied from programFolder, by default a folder that does not exist.
// open() then fills the book list on the scripture panel; wire observers of the navigation before it, as the
// first book's selection is already a change they see.
struct LoadedBible {
    QTemporaryDir dir;
    DataFolders folders;
    std::unique_ptr<modBible> bible;
    std::unique_ptr<ScriptureNavigation> nav;

    explicit LoadedBible(const BibleFixture* fixture, const QString& programFolder = QString())
    {
        folders.ProgramFolder = programFolder.isEmpty() ? dir.path() + QStringLiteral("/none/") : programFolder;
        folders.BibleFolder = dir.path() + QStringLiteral("/");
        if (fixture)
            fixture->write(folders.BibleFolder);
        bible = std::make_unique<modBible>(folders);
        NoProgress progress;
        bible->LoadBible(progress);
        nav = std::make_unique<ScriptureNavigation>(*bible);
    }
    void open()
    {
        nav->fillBookList();
        nav->setActivePanel(Panel::Scripture);
    }
};
