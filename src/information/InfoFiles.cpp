/*
 * Appends lines to a text file through TextLines, after reading the file's last byte: when that
 * byte is neither CR nor LF, a CR LF is put before the first new line, or an empty line is added
 * when there are none.
 */
#include "information/InfoFiles.h"

#include "base/TextLines.h"

#include <QFile>

namespace InfoFiles {

void appendOnNewLine(const QString& path, const QStringList& lines)
{
    QStringList toAppend = lines;
    QFile file(path);
    if (file.size() > 0 && file.open(QIODevice::ReadOnly)) {
        file.seek(file.size() - 1);
        const QByteArray tail = file.read(1);
        const char last = tail.isEmpty() ? '\n' : tail.at(0);
        file.close();
        if (last != '\n' && last != '\r') {
            if (toAppend.isEmpty())
                toAppend.append(QString());
            else
                toAppend.first().prepend(QStringLiteral("\r\n"));
        }
    }
    TextLines::append(path, toAppend);
}

} // namespace InfoFiles
