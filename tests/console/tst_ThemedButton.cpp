/*
 * Checks ThemedButton: colours set from packed integers, hover repainting its background, setValue
 * acting as a click, shape codes with out-of-range fallback, and access-key clicks. Colours are
 * read back through accessors or by grabbing the painted button and sampling a pixel.
 */
#include "ui/ThemedButton.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

class tst_ThemedButton : public QObject {
    Q_OBJECT
private slots:
    void coloursFromStoredValues();
    void hoverPaintsHoverColours();
    void valueActsAsClickOnlyWhenEnabled();
    void shapeCodes();
    void accessKeyClicks();
};

void tst_ThemedButton::coloursFromStoredValues()
{
    ThemedButton b(u"x"_s);
    b.setColors(255 + 256 * 10, 65536 * 200); // red 255 green 10; blue 200
    QCOMPARE(b.backColor(), QColor(255, 10, 0));
    QCOMPARE(b.foreColor(), QColor(0, 0, 200));
    QCOMPARE(b.hoverForeColor(), QColor(0, 0, 200)); // the text colour is also the hover text colour
    // The hover background is derived from the stored values and must differ from the normal
    // background.
    QVERIFY(b.hoverBackColor() != b.backColor());
}

void tst_ThemedButton::hoverPaintsHoverColours()
{
    QWidget window;
    window.resize(200, 100);
    auto* b = new ThemedButton(u"Hover"_s, &window);
    b->setGeometry(10, 10, 120, 40);
    b->setBackColor(QColor(20, 20, 120));
    b->setHoverBackColor(QColor(200, 30, 30));
    b->setButtonStyle(0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A pixel near the left edge, inside the fill, shows which background colour was painted.
    const QColor before = b->grab().toImage().pixelColor(4, 20);
    QCOMPARE(before, QColor(20, 20, 120));
    // Enter and Leave events are sent directly, so hover is tested without moving a real mouse.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(15, 15));
    QApplication::sendEvent(b, &enter);
    QVERIFY(b->hovered());
    QCOMPARE(b->grab().toImage().pixelColor(4, 20), QColor(200, 30, 30));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    QCOMPARE(b->grab().toImage().pixelColor(4, 20), QColor(20, 20, 120));
}

void tst_ThemedButton::valueActsAsClickOnlyWhenEnabled()
{
    ThemedButton b(u"x"_s);
    QSignalSpy clicks(&b, &QPushButton::clicked);
    // true fires one click and the value reads back false. false fires none, and a disabled button
    // ignores true.
    b.setValue(true);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(b.value(), false);
    b.setValue(false);
    QCOMPARE(clicks.count(), 1);
    b.setEnabled(false);
    b.setValue(true);
    QCOMPARE(clicks.count(), 1);
}

void tst_ThemedButton::shapeCodes()
{
    ThemedButton b(u"x"_s);
    b.resize(80, 30);
    b.setBackColor(Qt::blue);
    b.setButtonStyle(0);
    b.setButtonShape(4); // square corners: the corner pixel is painted
    QCOMPARE(b.grab().toImage().pixelColor(1, 1), QColor(Qt::blue));
    b.setButtonShape(3); // pill: the corner stays clear
    QVERIFY(b.grab().toImage().pixelColor(1, 1) != QColor(Qt::blue));
    // Codes outside the known range, 9 and -1, fall back to shape 0.
    b.setButtonShape(9);
    QCOMPARE(b.buttonShape(), 0);
    b.setButtonShape(-1);
    QCOMPARE(b.buttonShape(), 0);
}

void tst_ThemedButton::accessKeyClicks()
{
    QWidget window;
    auto* b = new ThemedButton(u"&Blank Screen"_s, &window);
    auto* other = new ThemedButton(u"Other"_s, &window);
    other->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicks(b, &QPushButton::clicked);
    // Alt+B matches the "&B" in the first button's text. QTRY waits, as the click may arrive
    // later.
    QTest::keyClick(&window, Qt::Key_B, Qt::AltModifier);
    QTRY_COMPARE(clicks.count(), 1);
    b->setEnabled(false);
    QTest::keyClick(&window, Qt::Key_B, Qt::AltModifier);
    // Gives a disabled button time to fire, so a count still at 1 shows it did not.
    QTest::qWait(200);
    QCOMPARE(clicks.count(), 1);
}

// The widgets need a full QApplication.
QTEST_MAIN(tst_ThemedButton)
#include "tst_ThemedButton.moc"
