#include <QTest>
class tst_SongSearch : public QObject {
    Q_OBJECT
};
QTEST_GUILESS_MAIN(tst_SongSearch)
#include "tst_SongSearch.moc"
