#pragma once

#include "projection/ProjectionContent.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class BibleTranslations;
class modBible;

// One entry of the verse history: its text and the list indices that restore it.
struct VerseHistoryEntry {
    QString text;
    int itemData = 0; // book index × 1 000 000 + chapter index × 1 000 + verse index, all 0-based
};

// The scripture panel's book, chapter and verse lists and the selected verse, without widgets.
// Selecting by index runs the same chain as a click: book → chapter 1 → verse 1. The panel mirrors
// the lists and indices after each call and connects showVerseRequested to its "Show Verse" work
// (stop the automatic display, project kind 2, clear the song marking).
class ScriptureNavigation : public QObject, public ContentSource {
    Q_OBJECT
public:
    explicit ScriptureNavigation(const modBible& bible, QObject* parent = nullptr);

    // The installed translations; without them every verse is the King James text.
    void setTranslations(BibleTranslations* translations) { m_translations = translations; }
    BibleTranslations* translations() const { return m_translations; }
    const modBible& bible() const { return m_bible; }
    // The translation the verses are read and shown in ("KJV" or "" for the King James text). The
    // selected verse stays selected and a shown verse is shown again in the new text. false (and why)
    // when the translation cannot be read; the choice then stays as it was.
    bool setTranslation(const QString& abbreviation, QString* error = nullptr);
    QString translation() const { return m_translation; }
    // An optional second translation shown with the first ("" for none).
    bool setSecondTranslation(const QString& abbreviation, QString* error = nullptr);
    QString secondTranslation() const { return m_second; }
    // A verse in the chosen translation, or "(not in WEB)" when the translation lacks it.
    QString verseTextOf(int book, int chapter, int verse) const;
    QString secondTextOf(int book, int chapter, int verse) const;
    // The chapters of a book and the verses of a chapter in the chosen translation (its extra ones included).
    int chapterCountOf(int book) const;
    int verseCountOf(int book, int chapter) const;
    static QString missingText(const QString& abbreviation);

    // Fills the book list in list order and selects its first entry; the console does this when it opens.
    void fillBookList();
    void setActivePanel(Panel panel);
    Panel ActivePanel = Panel::Song;

    // Selecting an entry (a click or a program selection); an index outside the list is ignored.
    void selectBook(int index);
    void selectChapter(int index);
    void selectVerse(int index);

    // The steps the lists' handlers share.
    void BookClick();
    void ChapterClick();
    void VerseClick();
    void ChapterDoubleClick();
    // Enter in the book list: chapter 1, verse 1 of the selected book again.
    void bookEnter() { BookClick(); }
    // Enter in the verse list; a double-click shows on the scripture panel, elsewhere only adds to the history.
    void verseEnter();
    void verseDoubleClick();

    // "Show Verse": acts only on the scripture panel with a verse selected; true when it showed.
    bool pressShowVerse();
    // Next (index 1) or previous (index 0); nothing while navigation is locked for a cross reference.
    void scrollClick(int index);
    void ScrollNextVerse();
    void ScrollPreviousVerse();
    bool navigationLocked = false;

    // History, newest first.
    bool UpdateVerseHistory();
    void selectHistory(int index);
    const std::vector<VerseHistoryEntry>& history() const { return m_history; }
    int historyIndex() const { return m_historyIndex; }
    // The history for the clipboard: oldest first, each entry followed by CR LF; "" when empty.
    QString historyClipboardText() const;
    // The selected verse in the form theWord accepts: "2 Kings 3:5".
    QString clipboardReference() const;
    static QString historyEntryText(const QString& book, const QString& chapter, int verse, const QString& text);

    // The kind-2 content the dispatcher projects.
    std::optional<ProjectedText> projectedText(int part, ContentKind kind) const override;

    const QStringList& bookList() const { return m_books; }
    const QStringList& chapterList() const { return m_chapterEntries; }
    const QStringList& verseList() const { return m_verseEntries; }
    int bookIndex() const { return m_bookIndex; }
    int chapterIndex() const { return m_chapterIndex; }
    int verseIndex() const { return m_verseIndex; }
    // txtVerse: "3:16 - For God so loved..."; with a second translation both, each after its abbreviation.
    QString previewText() const { return m_preview; }

    int CurrentBook = 0; // canonical number
    int CurrentChapter = 0; // 1-based
    int CurrentVerse = 0; // 1-based
    int CurrentBookPosition = 1; // 1-based list position
    QString VerseReference;
    QString VerseText;
    QString SecondVerseText; // the second translation's text of the verse; "" without one
    bool VerseMissing = false; // the chosen translation lacks the selected verse
    bool ScriptureShown = false;
    bool ScrollingVerses = false;
    bool FirstStepShowsVerse = true;

signals:
    void showVerseRequested();
    void chapterListRebuilt();
    void verseListRebuilt();
    // After every verse selection; the cross references follow it.
    void verseSelected();
    void historyChanged();
    // The chosen or the second translation changed; a shown verse is on the screen in it already.
    void translationChanged();
    // The shown verse's text changed without a new "Show Verse" (a translation chosen).
    void shownTextChanged();

private:
    void rereadVerses();
    QString previewOf() const;

    const modBible& m_bible;
    BibleTranslations* m_translations = nullptr;
    QString m_translation;
    QString m_second;
    QStringList m_books;
    QStringList m_chapterEntries;
    QStringList m_verseEntries;
    int m_bookIndex = -1;
    int m_chapterIndex = -1;
    int m_verseIndex = -1;
    QString m_preview;
    std::vector<VerseHistoryEntry> m_history;
    int m_historyIndex = -1;
};
