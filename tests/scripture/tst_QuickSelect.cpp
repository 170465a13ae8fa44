#include <QTest>
class tst_QuickSelect : public QObject {
    Q_OBJECT
};
QTEST_GUILESS_MAIN(tst_QuickSelect)
#include "tst_QuickSelect.moc"
