#include <QTest>
class tst_ScriptureNavigation : public QObject {
    Q_OBJECT
};
QTEST_GUILESS_MAIN(tst_ScriptureNavigation)
#include "tst_ScriptureNavigation.moc"
