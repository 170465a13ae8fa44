/*
 * Keeps the cross-reference list in step with the scripture lists. While following, each verse
 * selection refills the list from that verse's line of the Bible's cross-reference lines. A single
 * click stops following, locks navigation and selects the clicked reference; the exit click
 * unlocks and selects the starting verse again. Every state change ends in changed(), so the view
 * redraws from the public fields.
 */
#include "scripture/CrossReferences.h"

#include "base/VbConvert.h"
#include "scripture/ScriptureNavigation.h"
#include "scripture/modBible.h"

using namespace Qt::StringLiterals;

CrossReferences::CrossReferences(const modBible& bible, ScriptureNavigation& navigation, QObject* parent)
    : QObject(parent)
    , m_bible(bible)
    , m_navigation(navigation)
{
    // Every verse selection reaches here, but the list is refilled only while following, so
    // viewing a clicked reference leaves the list as it was.
    connect(&m_navigation, &ScriptureNavigation::verseSelected, this, [this] {
        if (CrossRefFollow)
            FillXRef();
    });
}

// "Gen 1:1;John 1:1;Heb 11:3;" gives "Gen 1:1" and {"John 1:1", "Heb 11:3"}; the empty text after
// the last ";" is dropped.
std::pair<QString, QStringList> CrossReferences::splitLine(const QString& line)
{
    QStringList fields = line.split(u';');
    const QString own = fields.first();
    // The text after the final ";" is never listed.
    fields.removeFirst();
    if (!fields.isEmpty())
        fields.removeLast();
    return {own, fields};
}

CrossRefTarget CrossReferences::parseReference(const QString& reference) const
{
    CrossRefTarget target;
    const qsizetype space = reference.indexOf(u' ');
    const QString abbreviation = space < 0 ? reference : reference.left(space);
    // An unknown abbreviation (a book number below 1) falls back to book 1.
    target.book = qMax(1, m_bible.crossRefBook(abbreviation));
    // A reference without a space keeps chapter 0 and verse 0.
    if (space < 0)
        return target;
    const qsizetype colon = reference.indexOf(u':', space + 1);
    // Held to the 16-bit range of chapters and verses, so that counting from 0 cannot overflow.
    const auto number
        = [](const QString& text) { return int(VbConvert::clampWhole(VbConvert::val(text), -32768, 32767)); };
    target.chapter = number(colon < 0 ? reference.mid(space + 1) : reference.mid(space + 1, colon - space - 1));
    const qsizetype firstColon = reference.indexOf(u':');
    // "John 3:16" gives chapter 3 and verse 16; "Jude 3" gives chapter 3 and verse 0.
    target.verse = firstColon < 0 ? 0 : number(reference.mid(firstColon + 1));
    return target;
}

void CrossReferences::FillXRef()
{
    if (!CrossRefFollow || !m_bible.CrossRefsAvailable)
        return;
    const int n = m_bible.verseNumber(m_navigation.CurrentBook, m_navigation.CurrentChapter, m_navigation.CurrentVerse);
    // A verse past the end of crossref.txt simply has no references.
    auto [own, references] = splitLine(m_bible.CrossRefLines.string(n));
    referenceBoxText = own;
    crossList = references;
    crossIndex = -1;
    emit changed();
}

void CrossReferences::SetScriptureLists(const QString& reference)
{
    if (reference.isEmpty())
        return;
    const CrossRefTarget target = parseReference(reference);
    // Through the book's list position, so a book list in another order still finds the book.
    m_navigation.selectBook(m_bible.BookRecords[size_t(target.book)].ListPosition - 1);
    // Chapter and verse are 1-based; the navigation lists count from 0.
    m_navigation.selectChapter(target.chapter - 1);
    m_navigation.selectVerse(target.verse - 1);
}

void CrossReferences::lstCrossClick(int index)
{
    if (index < 0 || index >= crossList.size())
        return;
    // Following stops first, so the verse selection below does not replace the list being browsed.
    CrossRefFollow = false;
    blinkTimerRunning = true;
    CrossRefClicked = true;
    m_navigation.navigationLocked = true;
    crossIndex = index;
    SetScriptureLists(crossList[index]);
    blinkSwapped = false;
    emit changed();
    if (m_navigation.ActivePanel == Panel::Scripture)
        m_navigation.pressShowVerse();
}

bool CrossReferences::lstCrossExitClick()
{
    blinkTimerRunning = false;
    CrossRefFollow = true;
    m_navigation.navigationLocked = false;
    const QString start = referenceBoxText;
    SetScriptureLists(start);
    crossIndex = -1;
    blinkSwapped = false;
    emit changed();
    if (m_navigation.ActivePanel != Panel::Scripture)
        return false;
    // A reference was projected, so the starting verse is projected again and the focus stays put.
    if (CrossRefClicked) {
        m_navigation.pressShowVerse();
        CrossRefClicked = false;
        return false;
    }
    return true;
}

void CrossReferences::lstCrossDblClick(int index)
{
    if (index < 0 || index >= crossList.size())
        return;
    // The double-clicked reference becomes the new starting verse. CrossRefClicked is cleared so
    // the exit projects nothing, then set again before the list is refilled with that verse's
    // references.
    referenceBoxText = crossList[index];
    crossList.clear();
    CrossRefClicked = false;
    lstCrossExitClick();
    CrossRefClicked = true;
    FillXRef();
}

void CrossReferences::tmrXRefTimer()
{
    if (m_navigation.ActivePanel == Panel::Scripture)
        blinkSwapped = !blinkSwapped;
}
