#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// Every connect to a functor names a context object, so the connection ends with its receiver. Qt from 6.7
// refuses the three-argument form under QT_NO_CONTEXTLESS_CONNECT; this check holds the rule on older Qt too.
class tst_ContextConnects : public QObject {
    Q_OBJECT
public:
    // The top-level arguments of the call whose "(" is at open; empty when the parentheses do not close.
    static QStringList arguments(const QString& text, qsizetype open)
    {
        QStringList args;
        QString current;
        int depth = 0;
        for (qsizetype i = open; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u'(' || c == u'[' || c == u'{') {
                if (depth++ > 0)
                    current += c;
            } else if (c == u')' || c == u']' || c == u'}') {
                if (--depth == 0) {
                    args << current.trimmed();
                    return args;
                }
                current += c;
            } else if (c == u',' && depth == 1) {
                args << current.trimmed();
                current.clear();
            } else {
                current += c;
            }
        }
        return {};
    }

    // "file:line" of each connect with a sender, a signal and a functor but no context.
    static QStringList contextless(const QString& path, const QString& text)
    {
        QStringList found;
        static const QRegularExpression call(u"\\bconnect\\s*\\("_s);
        for (auto it = call.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QStringList args = arguments(text, m.capturedEnd() - 1);
            // SLOT() strings name their receiver's method on this; only functors lack a context.
            if (args.size() == 3 && !args[2].startsWith(u"SLOT("_s))
                found << path + u':' + QString::number(text.left(m.capturedStart()).count(u'\n') + 1);
        }
        return found;
    }

private slots:
    void finds_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("found");
        QTest::newRow("lambda without context") << u"connect(&t, &QTimer::timeout, [this] { f(a, b); });"_s << 1;
        QTest::newRow("lambda with context") << u"connect(&t, &QTimer::timeout, this, [this] { f(a, b); });"_s << 0;
        QTest::newRow("member slot") << u"QObject::connect(b, &B::clicked, this, &W::go);"_s << 0;
        QTest::newRow("across lines")
            << u"QObject::connect(\n    list, &L::changed,\n    [](int row) { use(row, 1); });"_s << 1;
        QTest::newRow("string slot") << u"connect(b, SIGNAL(clicked()), SLOT(go()));"_s << 0;
    }
    void finds()
    {
        QFETCH(QString, code);
        QFETCH(int, found);
        QCOMPARE(contextless(u"x.cpp"_s, code).size(), found);
    }

    void everySourceNamesAContext()
    {
        QStringList found;
        for (const char* folder : {"src", "tests", "bench"}) {
            QDirIterator it(QStringLiteral(VERSALUM_SOURCE_DIR "/") + QLatin1String(folder), {u"*.cpp"_s, u"*.h"_s},
                QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (path.endsWith(u"tst_ContextConnects.cpp"_s))
                    continue; // its own table holds the forms it looks for
                QFile file(path);
                QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
                found << contextless(path, QString::fromUtf8(file.readAll()));
            }
        }
        QVERIFY2(found.isEmpty(), qPrintable(u"connect without a context object: "_s + found.join(u", "_s)));
    }
};

QTEST_GUILESS_MAIN(tst_ContextConnects)
#include "tst_ContextConnects.moc"
