#include "base/TextLines.h"

#include "base/ErrorReport.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace TextLines {

QString decode(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1252");
    return decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
}

std::optional<QString> asUtf8(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    bool high = false;
    for (char b : bytes) {
        if (uchar(b) >= 0x80) {
            high = true;
            break;
        }
    }
    if (!high)
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

QString decodeUtf8OrLegacy(const QByteArray& bytes)
{
    if (std::optional<QString> text = asUtf8(bytes))
        return *text;
    return decode(bytes);
}

QByteArray encode(const QString& text)
{
    QStringEncoder encoder("windows-1252", QStringConverter::Flag::Default);
    return encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toLatin1();
}

QStringList split(const QByteArray& bytes)
{
    return splitText(decode(bytes));
}

QStringList splitText(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'\r') {
            lines.append(text.mid(start, i - start));
            if (i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QByteArray join(const QStringList& lines)
{
    QString text;
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += u"\r\n"_s;
    }
    return encode(text);
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        throw VersalumError(ErrorNumber::FileNotFound, u"File not found: "_s + path);
    if (!file.open(QIODevice::ReadOnly))
        throw pathFileAccessError(path);
    return file.readAll();
}

QStringList read(const QString& path)
{
    return split(readBytes(path));
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw pathFileAccessError(path + u" ("_s + file.errorString() + u")"_s);
}

void write(const QString& path, const QStringList& lines)
{
    writeBytes(path, join(lines));
}

void append(const QString& path, const QStringList& lines)
{
    QFile file(path);
    const QByteArray bytes = join(lines);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size())
        throw pathFileAccessError(path);
}

} // namespace TextLines
