#pragma once

// The shipped King James text and the other shipped translations, installed once in a temporary folder for the
// benchmarks that read them.
#include "base/DataFolders.h"
#include "base/Progress.h"
#include "base/modFileOps.h"
#include "scripture/BibleTranslations.h"
#include "scripture/modBible.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace ShippedTranslations {

inline QString dataFolder()
{
    const QString env = qEnvironmentVariable("VERSALUM_SOURCE_DATA");
    return modFileOps::AddLastSlash(env.isEmpty() ? QStringLiteral(VERSALUM_SOURCE_DATA) : env);
}

struct Shipped {
    QTemporaryDir dir;
    DataFolders folders;
    modBible bible {folders};
    std::unique_ptr<BibleTranslations> translations;
    bool present = false; // the King James text, WEB and RV1909 are all there

    Shipped()
    {
        folders.ProgramFolder = dataFolder();
        folders.BibleFolder = dir.path() + QStringLiteral("/");
        present = QFile::exists(dataFolder() + QStringLiteral("kjv.txt"))
            && QFile::exists(dataFolder() + QStringLiteral("translations/WEB.vbible"))
            && QFile::exists(dataFolder() + QStringLiteral("translations/RV1909.vbible"));
        if (!present)
            return;
        NoProgress progress;
        bible.LoadBible(progress);
        translations = std::make_unique<BibleTranslations>(bible, folders.BibleFolder + QStringLiteral("Translations"),
            folders.ProgramFolder + QStringLiteral("translations"));
        translations->scan();
    }
};

inline Shipped& shipped()
{
    static Shipped s;
    return s;
}

} // namespace ShippedTranslations
