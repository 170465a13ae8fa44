// The fader: a press beside the knob moves it there, a double click puts it back at Default (kept within the
// range; Default 0 leaves it), and the two events.
#include "ui/ctlFader.h"

#include <QSignalSpy>
#include <QtTest>

class tst_ctlFader : public QObject {
    Q_OBJECT
private slots:
    void doubleClickGoesToDefault_data();
    void doubleClickGoesToDefault();
    void pressBesideTheKnobMovesIt();
};

void tst_ctlFader::doubleClickGoesToDefault_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("defaultValue");
    QTest::addColumn<int>("expected");
    QTest::newRow("Display File: 0..100, the default 50") << 0 << 100 << 50 << 50;
    QTest::newRow("interface font size: 7..12, 50 kept within") << 7 << 12 << 50 << 12;
    QTest::newRow("Default 0: only the presses act, at the left end") << 0 << 100 << 0 << 0;
}

void tst_ctlFader::doubleClickGoesToDefault()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, defaultValue);
    QFETCH(int, expected);
    ctlFader fader;
    fader.setRange(minimum, maximum);
    fader.setDefault(defaultValue);
    fader.resize(300, 40);
    fader.setValue(std::clamp(20, minimum, maximum));
    fader.show();
    QSignalSpy change(&fader, &ctlFader::Change);
    // At the left end, so the presses of the double click alone would not give the default.
    QTest::mouseDClick(&fader, Qt::LeftButton, {}, QPoint(4, 20));
    QCOMPARE(fader.value(), expected);
    if (defaultValue != 0) {
        QVERIFY(!change.isEmpty());
        QCOMPARE(change.last().at(0).toInt(), expected);
    }
}

void tst_ctlFader::pressBesideTheKnobMovesIt()
{
    ctlFader fader;
    fader.resize(400, 40);
    fader.setValue(0);
    fader.show();
    QSignalSpy scrolling(&fader, &ctlFader::Scrolling);
    QSignalSpy change(&fader, &ctlFader::Change);
    QTest::mousePress(&fader, Qt::LeftButton, {}, QPoint(300, 20));
    QVERIFY2(fader.value() > 65 && fader.value() < 85, qPrintable(QString::number(fader.value())));
    QCOMPARE(scrolling.size(), 1);
    QTest::mouseRelease(&fader, Qt::LeftButton, {}, QPoint(300, 20));
    QCOMPARE(change.size(), 1);
    QTest::keyClick(&fader, Qt::Key_Right);
    QCOMPARE(change.size(), 2);
    QCOMPARE(change.last().at(0).toInt(), fader.value());
}

QTEST_MAIN(tst_ctlFader)
#include "tst_ctlFader.moc"
