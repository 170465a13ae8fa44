// The floor of a whole-process start: a bare Qt 6 window program that reads the files Versalum reads at
// every start (the Bible, the song library files, the inbox, the settings) into memory and shows one
// window. Built by whole-process.sh; not part of the program.
// Usage: bare_window <documents folder> <settings file>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

static void readFolder(const QString& folder, std::vector<QByteArray>& into)
{
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString& name : names) {
        QFile file(folder + QLatin1Char('/') + name);
        if (file.open(QIODevice::ReadOnly))
            into.push_back(file.readAll());
    }
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString documents = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Orvanel/");
    std::vector<QByteArray> held;
    readFolder(documents + QStringLiteral("Common Bible Files"), held);
    readFolder(documents + QStringLiteral("Song Book V2"), held);
    readFolder(documents + QStringLiteral("Song Book V2/New"), held);
    readFolder(documents + QStringLiteral("Versalum"), held);
    const QStringList songs = QDir(documents + QStringLiteral("Common Song Files V2")).entryList(QDir::Files);
    QFile settings(QString::fromLocal8Bit(argv[2]));
    if (settings.open(QIODevice::ReadOnly))
        held.push_back(settings.readAll());
    qsizetype bytes = 0;
    for (const QByteArray& file : held)
        bytes += file.size();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Window"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(
        new QLabel(QStringLiteral("%1 files, %2 bytes, %3 songs").arg(held.size()).arg(bytes).arg(songs.size())));
    window.resize(1000, 680);
    window.show();
    return app.exec();
}
