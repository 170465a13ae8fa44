#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Versalum"));
    QApplication::setOrganizationName(QStringLiteral("Orvanel"));
    return 0;
}
