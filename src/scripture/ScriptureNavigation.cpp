/*
 * Keeps the scripture panel's book, chapter and verse lists and the selected verse in step,
 * reading text from the King James data or, through BibleTranslations, from a chosen translation
 * plus an optional second one. Selection runs as a chain: selectBook rebuilds the chapter list and
 * selects its first entry, selectChapter rebuilds the verse list and selects verse 1, and
 * VerseClick fills the text, preview and reference. ScriptureShown, ScrollingVerses and
 * FirstStepShowsVerse decide whether a selection is projected at once or waits for pressShowVerse,
 * which also records it in a newest-first history. A translation change rereads the lists in
 * place.
 */
#include "scripture/ScriptureNavigation.h"

#include "scripture/BibleTranslations.h"
#include "scripture/modBible.h"

using namespace Qt::StringLiterals;

ScriptureNavigation::ScriptureNavigation(const modBible& bible, QObject* parent)
    : QObject(parent)
    , m_bible(bible)
{
}

namespace {

// An empty abbreviation also counts as the King James text, and it is the form setTranslation
// stores for it; the comparison ignores case, so "kjv" also matches.
bool isKjv(const QString& abbreviation)
{
    return abbreviation.isEmpty() || abbreviation.compare(BibleTranslations::KjvAbbreviation, Qt::CaseInsensitive) == 0;
}

} // namespace

QString ScriptureNavigation::missingText(const QString& abbreviation)
{
    return u"(not in "_s + abbreviation + u')';
}

namespace {
// The installed translation's own abbreviation, or empty with the reason in error.
QString installed(BibleTranslations* translations, const QString& abbreviation, QString* error)
{
    // Without a BibleTranslations object every choice other than King James fails here, and the
    // generic message below is written only when the lookup left no reason of its own.
    const Translation* t = translations ? translations->translation(abbreviation, error) : nullptr;
    if (!t) {
        if (error && error->isEmpty())
            *error = u"No translation "_s + abbreviation + u" is installed."_s;
        return {};
    }
    // The stored choice is spelled as the installed file's header spells it, not as the caller
    // typed it, and the setters compare against that spelling.
    return t->header().abbreviation;
}
} // namespace

bool ScriptureNavigation::setTranslation(const QString& abbreviation, QString* error)
{
    // The King James text stays an empty string here, never its abbreviation. On failure
    // m_translation is untouched and error carries the reason; choosing the current translation
    // again returns true without rereading or emitting.
    QString chosen;
    if (!isKjv(abbreviation)) {
        chosen = installed(m_translations, abbreviation, error);
        if (chosen.isEmpty())
            return false;
    }
    if (chosen == m_translation)
        return true;
    m_translation = chosen;
    rereadVerses();
    emit translationChanged();
    return true;
}

bool ScriptureNavigation::setSecondTranslation(const QString& abbreviation, QString* error)
{
    // Unlike the first translation, the second stores the King James abbreviation itself, because
    // an empty m_second means no second text at all.
    QString chosen;
    if (!abbreviation.isEmpty()) {
        if (isKjv(abbreviation)) {
            chosen = BibleTranslations::KjvAbbreviation;
        } else {
            chosen = installed(m_translations, abbreviation, error);
            if (chosen.isEmpty())
                return false;
        }
    }
    if (chosen == m_second)
        return true;
    m_second = chosen;
    rereadVerses();
    emit translationChanged();
    return true;
}

QString ScriptureNavigation::previewOf() const
{
    // Example: verse 16 of chapter 3 with no second text gives "3:16 - " plus the verse; with a
    // second translation each half is prefixed by its abbreviation and a blank line separates
    // them.
    const QString place = QString::number(CurrentChapter) + u':' + QString::number(CurrentVerse);
    if (m_second.isEmpty() || SecondVerseText.isEmpty())
        return place + u" - "_s + VerseText;
    // Both texts as the projection shows them, each named, so the operator sees what the screen will.
    const QString first = m_translation.isEmpty() ? BibleTranslations::KjvAbbreviation : m_translation;
    return place + u' ' + first + u" - "_s + VerseText + u"\n\n"_s + place + u' ' + m_second + u" - "_s
        + SecondVerseText;
}

QString ScriptureNavigation::verseTextOf(int book, int chapter, int verse) const
{
    // A null string from the translation marks a verse it lacks and is replaced by missingText;
    // the King James path returns what it reads as it is.
    if (isKjv(m_translation) || !m_translations)
        return m_bible.verseText(book, chapter, verse);
    const QString text = m_translations->verseText(m_translation, book, chapter, verse);
    return text.isNull() ? missingText(m_translation) : text;
}

QString ScriptureNavigation::secondTextOf(int book, int chapter, int verse) const
{
    // An empty result is what previewOf and projectedText take to mean a single text.
    if (m_second.isEmpty())
        return {};
    if (isKjv(m_second) || !m_translations) {
        const QString text = m_bible.verseText(book, chapter, verse);
        // Here the King James text is tested for emptiness, so a place it lacks shows as missing
        // text named by the King James abbreviation.
        return text.isEmpty() ? missingText(BibleTranslations::KjvAbbreviation) : text;
    }
    const QString text = m_translations->verseText(m_second, book, chapter, verse);
    return text.isNull() ? missingText(m_second) : text;
}

int ScriptureNavigation::chapterCountOf(int book) const
{
    if (isKjv(m_translation) || !m_translations)
        return m_bible.chapterCount(book);
    const Translation* t = m_translations->translation(m_translation);
    // When the chosen translation is no longer found, the King James counts stand in so the lists
    // still fill.
    return t ? t->chapterCount(book) : m_bible.chapterCount(book);
}

int ScriptureNavigation::verseCountOf(int book, int chapter) const
{
    if (isKjv(m_translation) || !m_translations)
        return m_bible.verseCount(book, chapter);
    const Translation* t = m_translations->translation(m_translation);
    return t ? t->verseCount(book, chapter) : m_bible.verseCount(book, chapter);
}

void ScriptureNavigation::rereadVerses()
{
    // Nothing to reread until a book is chosen and a chapter selected; m_chapterIndex stays -1
    // until selectChapter sets it.
    if (m_chapterIndex < 0 || CurrentBook == 0)
        return;
    // Only the verse's position survives the switch; it is saved because the verse list is rebuilt
    // below.
    const int keep = m_verseIndex;
    // Chapters only the new translation has (or only the old one had) join or leave the list; a chapter the
    // new one lacks falls back to the book's last.
    const int chapters = chapterCountOf(CurrentBook);
    if (chapters != m_chapterEntries.size()) {
        m_chapterEntries.clear();
        for (int c = 1; c <= chapters; ++c)
            m_chapterEntries.append(QString::number(c));
        emit chapterListRebuilt();
        // Example: chapter index 4 (chapter 5) with a new count of 3 clamps to index 2, chapter 3;
        // a count of 0 gives -1 and stops before the verse list is touched.
        m_chapterIndex = std::min(m_chapterIndex, chapters - 1);
        if (m_chapterIndex < 0)
            return;
        CurrentChapter = m_chapterIndex + 1;
    }
    m_verseEntries.clear();
    const int verses = verseCountOf(CurrentBook, CurrentChapter);
    for (int v = 1; v <= verses; ++v)
        m_verseEntries.append(QString::number(v) + u": "_s + verseTextOf(CurrentBook, CurrentChapter, v));
    emit verseListRebuilt();
    if (keep < 0)
        return;
    // An extra verse the new translation lacks falls back to the chapter's last.
    m_verseIndex = std::min(keep, int(m_verseEntries.size()) - 1);
    if (m_verseIndex < 0)
        return;
    CurrentVerse = m_verseIndex + 1;
    // Unlike VerseClick, this path leaves ScriptureShown as it was and emits no verseSelected; a
    // shown verse signals shownTextChanged instead, so the screen takes the new text without
    // another Show Verse.
    VerseText = verseTextOf(CurrentBook, CurrentChapter, CurrentVerse);
    SecondVerseText = secondTextOf(CurrentBook, CurrentChapter, CurrentVerse);
    // VerseMissing asks the translation directly, because verseTextOf has already turned a null
    // text into missingText.
    VerseMissing = !isKjv(m_translation) && m_translations
        && m_translations->verseText(m_translation, CurrentBook, CurrentChapter, CurrentVerse).isNull();
    m_preview = previewOf();
    VerseReference
        = m_books[m_bookIndex] + u' ' + m_chapterEntries[m_chapterIndex] + u':' + QString::number(CurrentVerse);
    if (ScriptureShown)
        emit shownTextChanged();
}

void ScriptureNavigation::fillBookList()
{
    m_books.clear();
    // k is a list position: BookOrder maps it to a canonical book number, which indexes
    // BookRecords for the name, so m_books follows list order.
    for (int k = 1; k <= m_bible.bookCount(); ++k)
        m_books.append(m_bible.BookRecords[size_t(m_bible.BookOrder[size_t(k)])].Name);
    // Rearmed so that the first scroll step after filling shows the verse selected here instead of
    // moving.
    FirstStepShowsVerse = true;
    m_bookIndex = -1;
    selectBook(0);
}

void ScriptureNavigation::setActivePanel(Panel panel)
{
    // Any change of panel takes the verse out of the shown state; leaving the scripture panel also
    // makes the next scroll step show rather than move.
    if (panel != ActivePanel)
        ScriptureShown = false;
    ActivePanel = panel;
    if (panel != Panel::Scripture)
        FirstStepShowsVerse = true;
}

void ScriptureNavigation::selectBook(int index)
{
    if (index < 0 || index >= m_books.size())
        return;
    m_bookIndex = index;
    // A new book is unshown until Show Verse, or until VerseClick projects it while scrolling.
    ScriptureShown = false;
    BookClick();
}

void ScriptureNavigation::selectChapter(int index)
{
    if (index < 0 || index >= m_chapterEntries.size())
        return;
    m_chapterIndex = index;
    ScriptureShown = false;
    ChapterClick();
}

void ScriptureNavigation::selectVerse(int index)
{
    if (index < 0 || index >= m_verseEntries.size())
        return;
    m_verseIndex = index;
    VerseClick();
}

void ScriptureNavigation::BookClick()
{
    if (m_bookIndex < 0)
        return;
    // Found by name, so a list in any order maps back to its book.
    const qsizetype found = m_books.indexOf(m_books[m_bookIndex]);
    if (found >= 0)
        CurrentBookPosition = int(found) + 1;
    // BookOrder turns the 1-based list position back into the canonical number used for every text
    // lookup.
    CurrentBook = m_bible.BookOrder[size_t(CurrentBookPosition)];
    m_chapterEntries.clear();
    for (int c = 1, chapters = chapterCountOf(CurrentBook); c <= chapters; ++c)
        m_chapterEntries.append(QString::number(c));
    // The index is -1 while chapterListRebuilt fires, so listeners see no chapter selected until
    // selectChapter(0) sets one.
    m_chapterIndex = -1;
    emit chapterListRebuilt();
    if (!m_chapterEntries.isEmpty()) {
        // selectChapter(0) carries the chain on to verse 1; returning skips the clearing below.
        selectChapter(0);
        return;
    }
    // A book without chapters leaves nothing selected.
    CurrentChapter = 0;
    m_verseEntries.clear();
    m_verseIndex = -1;
    emit verseListRebuilt();
    CurrentVerse = 0;
    VerseReference.clear();
    VerseText.clear();
    m_preview.clear();
}

void ScriptureNavigation::ChapterClick()
{
    if (m_chapterIndex < 0)
        return;
    CurrentChapter = m_chapterIndex + 1;
    m_verseEntries.clear();
    const int verses = verseCountOf(CurrentBook, CurrentChapter);
    m_verseEntries.reserve(verses);
    for (int v = 1; v <= verses; ++v)
        m_verseEntries.append(QString::number(v) + u": "_s + verseTextOf(CurrentBook, CurrentChapter, v));
    // As with chapters, listeners of verseListRebuilt see no verse selected until selectVerse(0)
    // runs.
    m_verseIndex = -1;
    emit verseListRebuilt();
    if (!m_verseEntries.isEmpty()) {
        selectVerse(0);
        return;
    }
    // A chapter without verses: nothing to show or project.
    CurrentVerse = 0;
    VerseReference.clear();
    VerseText.clear();
    m_preview.clear();
}

void ScriptureNavigation::VerseClick()
{
    if (m_verseIndex < 0)
        return;
    CurrentVerse = m_verseIndex + 1;
    VerseText = verseTextOf(CurrentBook, CurrentChapter, CurrentVerse);
    SecondVerseText = secondTextOf(CurrentBook, CurrentChapter, CurrentVerse);
    VerseMissing = !isKjv(m_translation) && m_translations
        && m_translations->verseText(m_translation, CurrentBook, CurrentChapter, CurrentVerse).isNull();
    m_preview = previewOf();
    // Cleared before the scrolling check, so a verse picked by hand is unshown, while a scroll
    // step on the scripture panel shows it at once through pressShowVerse.
    ScriptureShown = false;
    VerseReference
        = m_books[m_bookIndex] + u' ' + m_chapterEntries[m_chapterIndex] + u':' + QString::number(CurrentVerse);
    if (ActivePanel == Panel::Scripture && ScrollingVerses)
        pressShowVerse();
    // Emitted last, after any projection, so listeners see the final shown state.
    emit verseSelected();
}

void ScriptureNavigation::ChapterDoubleClick()
{
    // ChapterClick ends on verse 1, which is then shown; on another panel pressShowVerse does
    // nothing.
    ChapterClick();
    pressShowVerse();
}

void ScriptureNavigation::verseEnter()
{
    // Off the scripture panel pressShowVerse returns false, so Enter there neither shows nor adds
    // to the history.
    VerseClick();
    pressShowVerse();
}

void ScriptureNavigation::verseDoubleClick()
{
    if (ActivePanel == Panel::Scripture)
        pressShowVerse();
    else
        UpdateVerseHistory();
}

bool ScriptureNavigation::pressShowVerse()
{
    // Refuses off the scripture panel or with no verse selected, returning false without touching
    // the history.
    if (ActivePanel != Panel::Scripture || m_verseIndex < 0)
        return false;
    // Set before the signal, so projectedText, read by whatever the signal starts, returns the
    // verse rather than an empty text.
    ScriptureShown = true;
    emit showVerseRequested();
    // Once a verse is shown, the next scroll step moves instead of showing again.
    FirstStepShowsVerse = false;
    UpdateVerseHistory();
    return true;
}

void ScriptureNavigation::scrollClick(int index)
{
    if (navigationLocked)
        return;
    // True only while the move below runs, which makes VerseClick project each verse it reaches.
    ScrollingVerses = true;
    if (FirstStepShowsVerse) {
        pressShowVerse();
        FirstStepShowsVerse = false;
        // Cleared here too, so that a verse picked by hand afterwards waits for "Show Verse".
        ScrollingVerses = false;
        return;
    }
    if (index == 1)
        ScrollNextVerse();
    else
        ScrollPreviousVerse();
    ScrollingVerses = false;
}

void ScriptureNavigation::ScrollNextVerse()
{
    // CurrentVerse is 1-based, so selectVerse(CurrentVerse) picks the next one: at verse 5 of 10,
    // index 5 is verse 6. At a chapter's end the next chapter opens at verse 1, at a book's end
    // the next canonical book's ListPosition, made 0-based, opens it; after the last verse of the
    // last book nothing changes.
    if (CurrentVerse < verseCountOf(CurrentBook, CurrentChapter))
        selectVerse(CurrentVerse);
    else if (CurrentChapter < chapterCountOf(CurrentBook))
        selectChapter(CurrentChapter);
    else if (CurrentBook < m_bible.bookCount())
        selectBook(m_bible.BookRecords[size_t(CurrentBook + 1)].ListPosition - 1);
}

void ScriptureNavigation::ScrollPreviousVerse()
{
    if (CurrentVerse >= 2) {
        // Example: at verse 5, index 3 selects verse 4.
        selectVerse(CurrentVerse - 2);
    } else if (CurrentChapter >= 2) {
        // Only the final verse is projected, not verse 1 of the chapter on the way.
        ScrollingVerses = false;
        // From chapter 4, index 2 opens chapter 3 and its chain selects verse 1 unprojected; the
        // last verse is then selected with scrolling on, so it alone is shown.
        selectChapter(CurrentChapter - 2);
        ScrollingVerses = true;
        selectVerse(int(m_verseEntries.size()) - 1);
    } else if (CurrentBook >= 2) {
        ScrollingVerses = false;
        // The previous canonical book is selected by its list position, then its last chapter and
        // last verse, with only that final verse projected.
        selectBook(m_bible.BookRecords[size_t(CurrentBook - 1)].ListPosition - 1);
        selectChapter(int(m_chapterEntries.size()) - 1);
        ScrollingVerses = true;
        selectVerse(int(m_verseEntries.size()) - 1);
    }
}

QString ScriptureNavigation::historyEntryText(
    const QString& book, const QString& chapter, int verse, const QString& text)
{
    // Example: "Kings (II)", "3", 5 and the text give "Kings (II) 3:5 - ..." and, after the loop,
    // "II Kings 3:5 - ..."; only the first ordinal found is rewritten.
    QString entry = book + u' ' + chapter + u':' + QString::number(verse) + u" - "_s + text;
    // A name written "Kings (II)" reads "II Kings" in the history.
    for (const auto& [ordinal, prefix] :
        {std::pair {u"(I)"_s, u"I "_s}, std::pair {u"(II)"_s, u"II "_s}, std::pair {u"(III)"_s, u"III "_s}}) {
        if (entry.contains(ordinal)) {
            entry.remove(u' ' + ordinal);
            return prefix + entry;
        }
    }
    return entry;
}

bool ScriptureNavigation::UpdateVerseHistory()
{
    // A book or chapter without entries leaves an index at -1, and nothing is added.
    if (m_bookIndex < 0 || m_chapterIndex < 0 || m_verseIndex < 0)
        return false;
    const QString entry
        = historyEntryText(m_books[m_bookIndex], m_chapterEntries[m_chapterIndex], m_verseIndex + 1, VerseText);
    // An entry already present, compared by its whole text, is neither added again nor moved to
    // the front.
    for (const VerseHistoryEntry& existing : m_history) {
        if (existing.text == entry)
            return false;
    }
    // Example: book index 18, chapter index 22, verse index 0 encode as 18022000; selectHistory
    // splits it back with /1000000, /1000 % 1000 and % 1000, which holds while chapter and verse
    // indices stay below 1000.
    m_history.insert(m_history.begin(), {entry, m_bookIndex * 1000000 + m_chapterIndex * 1000 + m_verseIndex});
    // The new entry is marked selected without running its chain: it is the verse already selected,
    // and reselecting it would clear ScriptureShown of the verse just shown.
    m_historyIndex = 0;
    emit historyChanged();
    return true;
}

void ScriptureNavigation::selectHistory(int index)
{
    if (index < 0 || index >= int(m_history.size()))
        return;
    m_historyIndex = index;
    const int data = m_history[size_t(index)].itemData;
    // Each call runs the selection chain, so book and chapter first select their opening entries
    // before the stored ones replace them; the verse ends unshown unless scrolling is under way.
    selectBook(data / 1000000);
    selectChapter(data / 1000 % 1000);
    selectVerse(data % 1000);
}

QString ScriptureNavigation::historyClipboardText() const
{
    QString text;
    // Walking backwards gives oldest first, the reverse of the newest-first order of m_history.
    for (auto it = m_history.rbegin(); it != m_history.rend(); ++it)
        text += it->text + u"\r\n"_s;
    return text;
}

QString ScriptureNavigation::clipboardReference() const
{
    if (m_bookIndex < 0)
        return {};
    // Example: "II Kings" with chapter index 2 and verse index 4 gives "2 Kings 3:5"; the trailing
    // space in each prefix leaves a name like "Isaiah" as it is.
    QString book = m_books[m_bookIndex].trimmed();
    for (const auto& [roman, digit] :
        {std::pair {u"III "_s, u"3 "_s}, std::pair {u"II "_s, u"2 "_s}, std::pair {u"I "_s, u"1 "_s}}) {
        if (book.startsWith(roman)) {
            book = digit + book.mid(roman.size());
            break;
        }
    }
    return book + u' ' + QString::number(m_chapterIndex + 1) + u':' + QString::number(m_verseIndex + 1);
}

std::optional<ProjectedText> ScriptureNavigation::projectedText(int part, ContentKind kind) const
{
    Q_UNUSED(part);
    // nullopt for any other kind, and an empty ProjectedText for scripture not yet shown, so the
    // two cases stay apart.
    if (kind != ContentKind::Scripture)
        return std::nullopt;
    if (!ScriptureShown)
        return ProjectedText {};
    if (m_second.isEmpty() || SecondVerseText.isEmpty())
        return ProjectedText {VerseReference, VerseText, 0};
    // Both texts, one above the other, fitted together so that neither overflows; or, as the projector settings
    // choose, in two columns headed by their abbreviations.
    const QString first = m_translation.isEmpty() ? BibleTranslations::KjvAbbreviation : m_translation;
    // The reference names both abbreviations in parentheses, the stacked text separates the two by
    // a blank line, and each column carries its abbreviation on a line of its own above its text.
    ProjectedText both {
        VerseReference + u" ("_s + first + u" / "_s + m_second + u')', VerseText + u"\r\n\r\n"_s + SecondVerseText, 0};
    both.columns = {first + u"\r\n"_s + VerseText, m_second + u"\r\n"_s + SecondVerseText};
    return both;
}
