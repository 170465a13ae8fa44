#include <QTest>
class tst_CrossReferences : public QObject {
    Q_OBJECT
};
QTEST_GUILESS_MAIN(tst_CrossReferences)
#include "tst_CrossReferences.moc"
