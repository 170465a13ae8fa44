// Shows the console on a few made-up songs, for looking at it under a real X server.
#include "ConsoleFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ConsoleFixture f;
    // The arguments are the title, the number in each of the three books, the verse and chorus
    // counts, and the words that lyric search looks at.
    f.library.add(u"Amazing Grace"_s, {12, 101, 0}, 4, 0, u"how sweet the sound that saved a wretch"_s);
    f.library.add(u"Blessed Assurance"_s, {7, 0, 0}, 3, 1, u"jesus is mine o what a foretaste"_s);
    f.library.add(u"Be Thou My Vision"_s, {1000, 45, 0}, 5, 0, u"o lord of my heart"_s);
    f.library.add(u"Great Is Thy Faithfulness"_s, {100, 0, 0}, 3, 1, u"o god my father"_s);
    f.library.add(u"How Great Thou Art"_s, {101, 3, 0}, 4, 1, u"o lord my god when i in awesome wonder"_s);
    f.library.add(u"It Is Well"_s, {0, 0, 0}, 4, 1, u"when peace like a river"_s);
    f.library.add(u"Holy, Holy, Holy"_s, {1, 1, 0}, 4, 0, u"lord god almighty"_s);
    // Index 4 is the fifth song added. Its key and notes are set on the entry directly.
    f.library.entries[4].key = u"Bb"_s;
    f.library.entries[4].notes = u"Special Notes About This Song\r\n0. Song Order: V1 C V2 C V3 C V4 C"_s;
    const QStringList args = app.arguments();
    // --font N: the interface font size; --size WxH: the console enlarged to that size; --bible: the shipped Bible.
    const auto value = [&args](const QString& option) {
        const qsizetype at = args.indexOf(option);
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
    };
    // A missing, non-numeric or non-positive value leaves the default font size.
    if (const int font = value(u"--font"_s).toInt(); font > 0)
        f.settings.FontSizeNormal = font;
    // The font size is set before start() so the console is built with it.
    f.start(false, args.contains(u"--bible"_s));
    f.console->ShowControlPanel(false);
    // The size is used only when it splits into exactly two parts. A part that is not a number
    // resizes that dimension to 0.
    if (const QStringList size = value(u"--size"_s).split(u'x'); size.size() == 2)
        f.console->resize(size[0].toInt(), size[1].toInt());
    if (args.contains(u"--scripture"_s))
        f.console->SwitchTab(Panel::Scripture);
    if (args.contains(u"--show"_s)) {
        SongPanelControls song = f.song();
        // The row is selected and then the list's double-click signal is sent for it, as a real
        // double-click would do. After that, Cycle is pressed twice.
        song.lstTitle->setCurrentRow(3);
        emit song.lstTitle->itemDoubleClicked(song.lstTitle->currentItem());
        song.cmdCycle->click();
        song.cmdCycle->click();
    }
    if (args.contains(u"--notes"_s))
        f.song().lstTitle->setCurrentRow(5);
    if (args.contains(u"--search"_s)) {
        f.song().txtSearch->setFocus();
        f.song().txtSearch->setText(u"lord"_s);
        // The search is run directly after the text is typed.
        f.panel().SearchLyrics();
    }
    return app.exec();
}
