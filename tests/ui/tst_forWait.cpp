#include "ui/forWait.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

class tst_forWait : public QObject {
    Q_OBJECT
private slots:
    void repaintsAtMostEveryInterval();
};

// A loading step that reports thousands of times paints the bar a few times, and always ends up
// showing its latest report once the interval has passed.
void tst_forWait::repaintsAtMostEveryInterval()
{
    qint64 now = 1000;
    forWait wait(nullptr, [&now] { return now; });
    wait.setLabel(u"Reading Bible Files ..."_s);
    wait.setRange(0, 5000);
    wait.setValue(10, u"10"_s);
    QVERIFY(wait.pb->value() != 10); // hidden: kept for the first paint
    wait.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wait));
    QCOMPARE(wait.lbl->text(), u"Reading Bible Files ..."_s);
    QCOMPARE(wait.pb->value(), 10);

    PaintCounter counter;
    wait.pb->installEventFilter(&counter);
    for (int v = 50; v <= 3000; v += 50)
        wait.setValue(v, QString::number(v)); // all within the interval of the show
    QCOMPARE(wait.pb->value(), 10);
    QCOMPARE(counter.paints, 0);

    now += ProgressThrottle::IntervalMs - 1;
    wait.setValue(3050, u"3050"_s);
    QCOMPARE(wait.pb->value(), 10);
    now += 1;
    wait.setLabel(u"Indexing Bible Files ..."_s);
    QCOMPARE(wait.lbl->text(), u"Indexing Bible Files ..."_s);
    QCOMPARE(wait.pb->value(), 3050);
    QCOMPARE(wait.pb->format(), u"3050"_s);
    QVERIFY2(counter.paints >= 1 && counter.paints <= 2, qPrintable(QString::number(counter.paints)));
}

QTEST_MAIN(tst_forWait)
#include "tst_forWait.moc"
