/*
 * Makes the console's heading labels clickable and maps each click, by the label's object name, to
 * one of eight jobs in HeadingActions. These jobs copy the title, the verse reference, the verse
 * history or all song titles to the clipboard, open the song's file, or add to a history or the
 * rotation. attach() installs this object as event filter on each matching label. A mouse release
 * then runs SpecialFunctions() with the label's index, which empties the clipboard first and shows
 * a wait cursor on the console for a moment.
 */
#include "console/widgets/HeadingLabels.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

HeadingLabels::HeadingLabels(HeadingActions actions, QObject* parent)
    : QObject(parent)
    , m_actions(std::move(actions))
{
}

int HeadingLabels::indexOf(const QString& name)
{
    // The song title heading and every label whose name starts with lblSongBook share index 0.
    if (name == u"lblSongTitleHead"_s || name.startsWith(u"lblSongBook"_s))
        return 0;
    static const std::pair<const char16_t*, int> others[] = {
        {u"lblSongLyricsHead", 1},
        {u"lblBibleBookHead", 2},
        {u"lblBibleHistory", 3},
        {u"lblBibleChapterHead", 4},
        {u"lblBibleVerseHead", 5},
        {u"lblSongChorusHead", 6},
        {u"lblSongHistory", 7},
    };
    for (const auto& [label, index] : others)
        if (name == QString::fromUtf16(label))
            return index;
    return -1;
}

void HeadingLabels::attach(QWidget* console)
{
    m_console = console;
    // Only labels that exist when attach() runs get the filter and the hand cursor.
    for (QLabel* label : console->findChildren<QLabel*>()) {
        if (indexOf(label->objectName()) < 0)
            continue;
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }
}

bool HeadingLabels::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const int index = indexOf(watched->objectName());
        if (index >= 0)
            SpecialFunctions(index);
    }
    // The release is passed on, not consumed.
    return QObject::eventFilter(watched, event);
}

void HeadingLabels::SpecialFunctions(int index)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Cleared before any job, so a job that copies nothing (an empty text or a missing callback)
    // leaves the clipboard empty.
    clipboard->clear();
    const HeadingActions& a = m_actions;
    auto put = [clipboard](const QString& text) {
        if (!text.isEmpty())
            clipboard->setText(text);
    };
    switch (index) {
    case 0:
        // Copies the title only while the heading's caption is exactly "Title".
        if (a.titleHeadText && a.titleHeadText() == u"Title"_s && a.selectedTitle)
            put(a.selectedTitle().trimmed());
        break;
    case 1:
        if (a.selectedSongFile && a.openDocument) {
            const QString file = a.selectedSongFile();
            // An empty name or a file that does not exist opens nothing.
            if (!file.isEmpty() && QFileInfo::exists(file))
                a.openDocument(file);
        }
        break;
    case 2:
        if (a.verseReference)
            put(a.verseReference());
        break;
    case 3:
        if (a.addVerseHistory)
            a.addVerseHistory();
        break;
    case 4:
        if (a.verseHistoryText)
            put(a.verseHistoryText());
        break;
    case 5:
        if (a.addVerseToRotation)
            a.addVerseToRotation();
        break;
    case 6:
        if (a.allTitles) {
            QString text;
            // Every title is followed by CR LF: ["A", "B"] gives "A\r\nB\r\n".
            for (const QString& title : a.allTitles())
                text += title + u"\r\n"_s;
            put(text);
        }
        break;
    case 7:
        if (a.addSongHistory)
            a.addSongHistory();
        break;
    default: break;
    }
    // A short hourglass says the click was taken.
    if (m_console) {
        m_console->setCursor(Qt::WaitCursor);
        // The console is the timer's context object, so the reset after 100 ms is dropped if the
        // console is destroyed first.
        QTimer::singleShot(100, m_console, [console = m_console] { console->unsetCursor(); });
    }
}
