/*
 * Keeps the list of Bible translations: the built-in King James text plus each translation file in
 * a folder, in a saved order. scan fills the entry list from disk, first copying shipped files
 * into the folder unless the order file marks them removed. translation and search load a text, or
 * build its search, only when first asked, and cache both by the entry's abbreviation. install,
 * remove and move change files and entries, drop the cached text and search for that abbreviation,
 * and rewrite the order file. Abbreviations are matched without regard to case.
 */
#include "scripture/BibleTranslations.h"

#include "base/ErrorReport.h"
#include "base/TextLines.h"
#include "base/modFileOps.h"
#include "scripture/modBible.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

TranslationHeader kjvHeader(const modBible& kjv)
{
    TranslationHeader h;
    h.name = u"King James Version"_s;
    h.abbreviation = BibleTranslations::KjvAbbreviation;
    h.language = u"en"_s;
    h.licence = u"Public domain (in the United Kingdom the Crown's letters patent govern its printing)."_s;
    h.verses = kjv.totalVerses();
    return h;
}

// An abbreviation becomes a file name: letters, digits, "-" and "_" only, so no name reaches outside the folder.
QString safeName(const QString& abbreviation)
{
    // Any other character becomes "_", so "../x" gives "___x"; "A B" and "A_B" both give "A_B",
    // which install has to allow for.
    QString name;
    for (QChar c : abbreviation)
        name += c.isLetterOrNumber() || c == u'-' || c == u'_' ? c : u'_';
    return name;
}

} // namespace

BibleTranslations::BibleTranslations(const modBible& kjv, QString folder, QString shippedFolder)
    : m_kjv(kjv)
    , m_folder(modFileOps::AddLastSlash(folder))
    , m_shippedFolder(shippedFolder.isEmpty() ? QString() : modFileOps::AddLastSlash(shippedFolder))
{
}

BibleTranslations::~BibleTranslations() = default;

QString BibleTranslations::pathFor(const QString& abbreviation) const
{
    return m_folder + safeName(abbreviation) + Translation::FileSuffix;
}

void BibleTranslations::scan()
{
    // The folder may not exist on first run, and the listing and later writes below need it.
    QDir().mkpath(m_folder);
    m_problems.clear();
    m_removedShipped.clear();
    QStringList order;
    if (QFile::exists(m_folder + OrderFileName)) {
        try {
            for (const QString& line :
                TextLines::splitText(QString::fromUtf8(TextLines::readBytes(m_folder + OrderFileName)))) {
                // A line "-ABC" records a shipped translation the user removed; other non-blank
                // lines give the display order. If the file cannot be read, the failure is only
                // recorded and the scan goes on with no saved order.
                if (line.startsWith(u'-'))
                    m_removedShipped << line.mid(1).trimmed();
                else if (!line.trimmed().isEmpty())
                    order << line.trimmed();
            }
        } catch (const VersalumError& error) {
            m_problems << error.description();
        }
    }
    if (!m_shippedFolder.isEmpty()) {
        const QStringList shipped
            = QDir(m_shippedFolder).entryList({u"*"_s + Translation::FileSuffix}, QDir::Files, QDir::Name);
        for (const QString& name : shipped) {
            const QString abbreviation = name.chopped(Translation::FileSuffix.size());
            // Without this check, a removed shipped translation would be copied back on every
            // scan.
            if (m_removedShipped.contains(abbreviation))
                continue;
            modFileOps::Copy_If_File_Not_Exists(m_shippedFolder + name, m_folder + name);
        }
    }

    m_entries.clear();
    // The King James entry has no path and no file; it is listed before any file so a file
    // claiming its abbreviation is rejected below.
    m_entries.push_back({kjvHeader(m_kjv), QString(), true});
    const QStringList files = QDir(m_folder).entryList({u"*"_s + Translation::FileSuffix}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QString error;
        const std::optional<TranslationHeader> header = Translation::readHeader(m_folder + name, &error);
        if (!header) {
            m_problems << error;
            continue;
        }
        // Files are read in name order, so the first file with a given abbreviation wins and later
        // ones are reported.
        if (indexOf(header->abbreviation) >= 0) {
            m_problems << m_folder + name + u": a second translation named "_s + header->abbreviation;
            continue;
        }
        m_entries.push_back({*header, m_folder + name, false});
    }
    // The saved order first, the rest (new files) after it in name order.
    std::stable_sort(m_entries.begin(), m_entries.end(), [&](const Entry& a, const Entry& b) {
        const auto rank = [&](const Entry& e) {
            const qsizetype at = order.indexOf(e.header.abbreviation);
            // With order [NIV, KJV], NIV ranks 0, KJV 1 and an unlisted file 2. The built-in
            // entry, when not listed, ranks -1 and goes first. Note order.indexOf compares with
            // case, unlike indexOf.
            return at >= 0 ? at : e.builtIn ? qsizetype(-1) : order.size();
        };
        return rank(a) < rank(b);
    });
}

const BibleTranslations::Entry* BibleTranslations::entry(const QString& abbreviation) const
{
    const int at = indexOf(abbreviation);
    // The pointer lasts only until m_entries is next changed.
    return at < 0 ? nullptr : &m_entries[size_t(at)];
}

int BibleTranslations::indexOf(const QString& abbreviation) const
{
    for (size_t k = 0; k < m_entries.size(); ++k)
        if (m_entries[k].header.abbreviation.compare(abbreviation, Qt::CaseInsensitive) == 0)
            return int(k);
    return -1;
}

const Translation* BibleTranslations::translation(const QString& abbreviation, QString* error)
{
    const Entry* found = entry(abbreviation);
    // Unknown abbreviations and the King James text give nullptr without setting error.
    if (!found || found->builtIn)
        return nullptr;
    // The cache key is the entry's own spelling, so "niv" and "NIV" share one loaded text.
    const QString key = found->header.abbreviation;
    const auto it = m_loaded.find(key);
    if (it != m_loaded.end())
        return it->second.get();
    auto loaded = std::make_unique<Translation>();
    // A failed load is not cached, so the next call tries the file again.
    if (!loaded->load(found->path, m_kjv, error))
        return nullptr;
    return m_loaded.emplace(key, std::move(loaded)).first->second.get();
}

QString BibleTranslations::verseText(const QString& abbreviation, int book, int chapter, int verse)
{
    // An empty abbreviation means the King James text.
    if (abbreviation.isEmpty() || abbreviation.compare(KjvAbbreviation, Qt::CaseInsensitive) == 0)
        return m_kjv.verseText(book, chapter, verse);
    const Translation* t = translation(abbreviation);
    return t ? t->verseText(book, chapter, verse) : QString();
}

BibleSearch* BibleTranslations::search(const QString& abbreviation)
{
    const Translation* t = translation(abbreviation);
    if (!t)
        return nullptr;
    const QString key = t->header().abbreviation;
    auto it = m_searches.find(key);
    if (it == m_searches.end()) {
        // The search reads the cached translation's texts, so it lives only as long as that
        // translation stays in m_loaded. Indexing starts at once on its own thread.
        it = m_searches.emplace(key, std::make_unique<BibleSearch>(m_kjv, t->searchTexts())).first;
        it->second->startIndexing();
    }
    return it->second.get();
}

bool BibleTranslations::install(const QByteArray& bytes, QString* error)
{
    // Checked whole before anything installed is touched.
    Translation check;
    // Parsing checks the whole file against the King James verse structure; a bad file leaves the
    // installed ones untouched.
    if (!check.parse(bytes, u"the new translation"_s, m_kjv, error))
        return false;
    const QString abbreviation = check.header().abbreviation;
    if (abbreviation.compare(KjvAbbreviation, Qt::CaseInsensitive) == 0) {
        if (error)
            *error = u"The abbreviation KJV belongs to the King James text; choose another."_s;
        return false;
    }
    const Entry* existing = entry(abbreviation);
    // A reinstalled translation overwrites its own file; a new one gets a file name from its
    // abbreviation.
    QString path = existing && !existing->path.isEmpty() ? existing->path : pathFor(abbreviation);
    // Two abbreviations may share a file name ("A B", "A_B"): a new one never takes another's file.
    for (int n = 2; !existing && QFile::exists(path); ++n)
        path = m_folder + safeName(abbreviation) + u'-' + QString::number(n) + Translation::FileSuffix;
    try {
        TextLines::writeBytes(path, bytes);
    } catch (const VersalumError& failure) {
        if (error)
            *error = failure.description();
        return false;
    }
    // A replaced translation's text and index are read again when next asked for.
    m_searches.erase(existing ? existing->header.abbreviation : abbreviation);
    m_loaded.erase(existing ? existing->header.abbreviation : abbreviation);
    // Installing a shipped translation again clears its removed mark, so later scans copy it once
    // more.
    m_removedShipped.removeAll(abbreviation);
    if (existing) {
        // The header comes from the new file, so the entry shows its new name, verse count and so
        // on.
        m_entries[size_t(indexOf(abbreviation))].header = check.header();
    } else {
        m_entries.push_back({check.header(), path, false});
    }
    saveOrder();
    return true;
}

bool BibleTranslations::remove(const QString& abbreviation, QString* error)
{
    const int at = indexOf(abbreviation);
    if (at < 0 || m_entries[size_t(at)].builtIn) {
        if (error)
            *error = u"The King James text cannot be removed."_s;
        return false;
    }
    const Entry gone = m_entries[size_t(at)];
    const QString removed = m_folder + RemovedFolderName + u'/';
    QDir().mkpath(removed);
    // The seconds-resolution timestamp keeps repeated removals of the same file apart.
    const QString snapshot = removed + QFileInfo(gone.path).completeBaseName() + u' '
        + QDateTime::currentDateTime().toString(u"yyyy-MM-dd HHmmss"_s) + Translation::FileSuffix;
    if (!QFile::rename(gone.path, snapshot)) {
        if (error)
            *error = u"Cannot move "_s + gone.path + u" to "_s + snapshot;
        return false;
    }
    // As in install, the search is dropped before the text it reads.
    m_searches.erase(gone.header.abbreviation);
    m_loaded.erase(gone.header.abbreviation);
    m_entries.erase(m_entries.begin() + at);
    // Only files that also exist in the shipped folder are marked, so the next scan does not copy
    // them back.
    if (!m_shippedFolder.isEmpty() && QFile::exists(m_shippedFolder + QFileInfo(gone.path).fileName()))
        m_removedShipped << QFileInfo(gone.path).completeBaseName();
    saveOrder();
    return true;
}

bool BibleTranslations::move(const QString& abbreviation, int delta)
{
    const int at = indexOf(abbreviation);
    // A delta of -1 moves an entry up one place. Larger deltas swap the two entries rather than
    // shifting those between them.
    const int to = at + delta;
    if (at < 0 || to < 0 || to >= int(m_entries.size()))
        return false;
    std::swap(m_entries[size_t(at)], m_entries[size_t(to)]);
    saveOrder();
    return true;
}

void BibleTranslations::saveOrder()
{
    // Abbreviations in their current order, then each removed shipped one prefixed with "-", in
    // the format scan reads back.
    QStringList lines;
    for (const Entry& e : m_entries)
        lines << e.header.abbreviation;
    for (const QString& removed : m_removedShipped)
        lines << u'-' + removed;
    try {
        TextLines::writeBytes(m_folder + OrderFileName, (lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8());
    } catch (const VersalumError&) {
        // The order is a convenience: the files themselves stay installed.
    }
}
