#pragma once

#include "scripture/BibleSearch.h"
#include "scripture/Translation.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class modBible;

// The installed translations: the King James text (always there, the key of every other) and the
// translation files of the "Translations" folder beside the Bible files. The shipped files are copied
// there once; one the operator removed is not copied again. Start-up reads only the headers; a
// translation's text is read the first time it is asked for, its word-search index built on a thread
// of its own after that.
//
// "Translations.txt" in that folder keeps the order (one abbreviation a line) and the shipped
// translations the operator removed ("-" and the abbreviation).
class BibleTranslations {
public:
    static inline const QString KjvAbbreviation = QStringLiteral("KJV");
    static inline const QString OrderFileName = QStringLiteral("Translations.txt");
    static inline const QString RemovedFolderName = QStringLiteral("Removed");

    struct Entry {
        TranslationHeader header;
        QString path; // "" for the King James text
        bool builtIn = false;
    };

    // folder: where the installed files live (created when missing); shippedFolder: the program's own.
    BibleTranslations(const modBible& kjv, QString folder, QString shippedFolder);
    ~BibleTranslations();

    // Copies new shipped files, reads every header and the order; a file that is not a translation is
    // named in problems() and left out.
    void scan();
    const std::vector<Entry>& entries() const { return m_entries; }
    const QStringList& problems() const { return m_problems; }
    const Entry* entry(const QString& abbreviation) const;
    int indexOf(const QString& abbreviation) const;
    const QString& folder() const { return m_folder; }

    // The translation's text, read on first use; nullptr for the King James text (read it from modBible),
    // an unknown abbreviation or a file that fails (error says why).
    const Translation* translation(const QString& abbreviation, QString* error = nullptr);
    // The verse in a translation; a null string when it lacks the verse. KJV or "" read modBible.
    QString verseText(const QString& abbreviation, int book, int chapter, int verse);
    // The word search of a translation, its index started on first use.
    BibleSearch* search(const QString& abbreviation);

    // Installs a translation file's bytes under its abbreviation; an installed one of that abbreviation
    // is replaced whole (a failure leaves it as it was). false and why on failure.
    bool install(const QByteArray& bytes, QString* error = nullptr);
    // Moves the file into the "Removed" folder (a snapshot to bring back by hand) and forgets it.
    bool remove(const QString& abbreviation, QString* error = nullptr);
    // Moves an entry one place up (delta -1) or down (+1) and keeps the order.
    bool move(const QString& abbreviation, int delta);

private:
    void saveOrder();
    QString pathFor(const QString& abbreviation) const;

    const modBible& m_kjv;
    QString m_folder;
    QString m_shippedFolder;
    std::vector<Entry> m_entries;
    QStringList m_removedShipped;
    QStringList m_problems;
    std::map<QString, std::unique_ptr<Translation>> m_loaded;
    std::map<QString, std::unique_ptr<BibleSearch>> m_searches;
};
