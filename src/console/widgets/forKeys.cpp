/*
 * Shows the keystroke list as a read-only, unwrapped, monospaced text window that is widened on
 * load to fit its longest line. It is placed beside the console through shared placement helpers.
 * Closing it emits closed, and WA_DeleteOnClose then deletes the window.
 */
#include "console/widgets/forKeys.h"

#include "base/ErrorReport.h"
#include "base/TextLines.h"
#include "base/Twips.h"
#include "ui/WidgetHelpers.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

forKeys::forKeys(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
{
    setObjectName(u"forKeys"_s);
    setWindowTitle(u"Keystrokes"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    txtKeys = new QPlainTextEdit(this);
    txtKeys->setObjectName(u"txtKeys"_s);
    txtKeys->setReadOnly(true);
    txtKeys->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtKeys->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(u"Courier New"_s);
    mono.setStyleHint(QFont::TypeWriter);
    txtKeys->setFont(mono);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtKeys);
    // The width is fixed and the height only set, so the window starts at the classic size.
    setFixedWidth(Twips::toPixels(WidthTw));
    resize(Twips::toPixels(WidthTw), Twips::toPixels(HeightTw));
}

void forKeys::Form_Load(const QString& programDataFolder)
{
    const QStringList lines = TextLines::read(programDataFolder + KeysFile);
    // A file with no lines is treated as reading past its end.
    if (lines.isEmpty())
        throw VersalumError(ErrorNumber::InputPastEnd, u"Input past end of file"_s);
    txtKeys->setPlainText(lines.join(u'\n'));
    // Wide enough for its longest line in the font really used, never narrower than the classic width.
    const QFontMetrics metrics(txtKeys->font());
    int longest = 0;
    for (const QString& line : lines)
        longest = qMax(longest, metrics.horizontalAdvance(line));
    // The text width plus the scroll bar, both frame edges, both document margins and one average
    // character of slack.
    const int needed = longest + txtKeys->verticalScrollBar()->sizeHint().width() + 2 * txtKeys->frameWidth()
        + int(txtKeys->document()->documentMargin() * 2) + metrics.averageCharWidth();
    setFixedWidth(qMax(Twips::toPixels(WidthTw), needed));
}

int forKeys::leftBeside(const QRect& console, int abbreviationWidth, int keysWidth, bool singleMonitorMode)
{
    // Both placement members only pass their arguments on to the shared helpers.
    return leftBesideConsole(console, abbreviationWidth, keysWidth, singleMonitorMode);
}

void forKeys::placeBeside(const QRect& console, int abbreviationWidth, bool singleMonitorMode)
{
    placeBesideConsole(this, console, abbreviationWidth, singleMonitorMode);
}

void forKeys::closeEvent(QCloseEvent* event)
{
    emit closed();
    // Accepting lets the close continue, and the window is then deleted.
    event->accept();
}
