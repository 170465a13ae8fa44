#include <QTest>
class tst_SongFiles : public QObject {
    Q_OBJECT
};
QTEST_GUILESS_MAIN(tst_SongFiles)
#include "tst_SongFiles.moc"
