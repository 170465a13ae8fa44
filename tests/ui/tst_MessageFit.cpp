// A message box never grows taller than the screen, whatever the core asks it to say.
#include "ui/MsgBoxEx.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class tst_MessageFit : public QObject {
    Q_OBJECT
private slots:
    void longTextFitsTheScreen_data();
    void longTextFitsTheScreen();
    void enterAnswersTheDefault_data();
    void enterAnswersTheDefault();
};

void tst_MessageFit::longTextFitsTheScreen_data()
{
    QTest::addColumn<int>("lines");
    // Five lines are expected to be shown unchanged; the longer texts are not.
    QTest::newRow("short text as it is") << 5;
    QTest::newRow("84 lines of missing songs") << 84;
    QTest::newRow("a thousand lines") << 1000;
}

void tst_MessageFit::longTextFitsTheScreen()
{
    QFETCH(int, lines);
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << u"Hymn number %1"_s.arg(i);
    const QString whole = text.join(u"\r\n"_s);
    QWidget owner;
    WidgetMessages messages(&owner);
    bool seen = false;
    int height = 0, screenHeight = 0;
    QString shown, details;
    // The timer fires inside the message box's own modal loop. It records the box's size and text,
    // then clicks Ok so that show returns. If no box is active, seen stays false.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        height = box->sizeHint().height();
        screenHeight = box->screen()->availableGeometry().height();
        shown = box->text();
        details = box->detailedText();
        box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(messages.show(UserMessages::Icon::Information, whole), int(UserMessages::Ok));
    QVERIFY(seen);
    QVERIFY2(height <= screenHeight, qPrintable(QString::number(height)));
    // Only the five-line text appears as it is; longer text is shortened in the box.
    QCOMPARE(shown == whole, lines == 5);
    // The whole text stays readable, scrolling.
    if (lines > 5)
        QVERIFY(details.contains(u"Hymn number %1"_s.arg(lines)));
}

// A question whose Yes cannot be undone (deleting a church's file) is answered No by a stray Enter or Escape.
void tst_MessageFit::enterAnswersTheDefault_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    // The values are stored as ints and cast back to their enums in the test.
    QTest::newRow("irreversible, Enter") << int(UserMessages::Buttons::YesNoDefaultNo) << int(Qt::Key_Return)
                                         << int(UserMessages::No);
    QTest::newRow("irreversible, Escape")
        << int(UserMessages::Buttons::YesNoDefaultNo) << int(Qt::Key_Escape) << int(UserMessages::No);
    QTest::newRow("plain question, Enter")
        << int(UserMessages::Buttons::YesNo) << int(Qt::Key_Return) << int(UserMessages::Yes);
}

void tst_MessageFit::enterAnswersTheDefault()
{
    QFETCH(int, buttons);
    QFETCH(int, key);
    QFETCH(int, answer);
    QWidget owner;
    WidgetMessages messages(&owner);
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        // The key goes to the box itself, as a stray keystroke would.
        QTest::keyClick(box, Qt::Key(key));
    });
    // show returns the code of the button the key chose.
    QCOMPARE(messages.show(UserMessages::Icon::Question, u"Delete the import file?"_s, UserMessages::Buttons(buttons)),
        answer);
    QVERIFY(seen);
}

QTEST_MAIN(tst_MessageFit)
#include "tst_MessageFit.moc"
