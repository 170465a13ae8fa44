/*
 * Reads and writes line-based text files in the legacy form. decode and encode use Windows-1252,
 * falling back to Latin-1 when that codec is not available. asUtf8 accepts UTF-8 only when the
 * bytes are valid UTF-8. splitText and join handle the line endings. readBytes gives distinct
 * errors for a missing file and an unreadable one. writeBytes replaces a file through QSaveFile,
 * while appendBytes adds at the end and cuts the file back if the write fails. read, write and
 * append join these pieces.
 */
#include "base/TextLines.h"

#include "base/ErrorReport.h"
#include "base/FileFaults.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace TextLines {

QString decode(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1252");
    // The Latin-1 fallback maps each byte to the code point of the same number.
    return decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
}

std::optional<QString> asUtf8(const QByteArray& bytes)
{
    // The three-byte UTF-8 byte-order mark is dropped and the rest is taken as UTF-8 without
    // further checks.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    bool high = false;
    for (char b : bytes) {
        if (uchar(b) >= 0x80) {
            high = true;
            break;
        }
    }
    // Bytes all below 0x80 read the same in every one of these encodings, so Latin-1 is enough.
    if (!high)
        return QString::fromLatin1(bytes);
    // Stateless decoding treats the buffer as complete, so hasError reports any invalid sequence,
    // such as a lone 0xE9 from a legacy file.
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
    // "a\r\nb\rc\nd" gives "a", "b" and "c\nd": CR LF counts as one ending and a lone LF stays in
    // the line. "a\r\n" gives only "a", and an empty text gives no lines.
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
    // Each line plus its CR LF is counted first, so the reserve avoids regrowing while appending.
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
    // The existence check comes first so that a missing file reports FileNotFound rather than an
    // access error.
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
    FileFaults::checkWrite(path);
    QSaveFile file(path);
    // The buffer is flushed here: commit() ignores a failed flush (a full disk) and would put a cut-short
    // file in the place of the whole one.
    bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    // errno is taken at once, before cancelWriting or commit can overwrite the cause of the
    // failure.
    const int systemError = errno;
    if (!ok)
        file.cancelWriting();
    // After a cancel, commit returns false, so both failure paths end in the same writeError.
    if (!file.commit() || !ok)
        throw writeError(path, FileFaults::reasonFor(systemError, file.error(), file.errorString()));
}

void write(const QString& path, const QStringList& lines)
{
    writeBytes(path, join(lines));
}

void append(const QString& path, const QStringList& lines)
{
    appendBytes(path, join(lines));
}

void appendBytes(const QString& path, const QByteArray& bytes)
{
    FileFaults::checkWrite(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw writeError(path, FileFaults::reasonFor(errno, file.error(), file.errorString()));
    // In append mode the size at open is the file's current length, the point to cut back to.
    const qint64 oldSize = file.size();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const int systemError = errno;
        // The error details are saved before resize, which may replace them.
        const QFileDevice::FileError error = file.error();
        const QString text = file.errorString();
        // Half a line at the end would run into the next one: the file goes back to what it held.
        file.resize(oldSize);
        throw writeError(path, FileFaults::reasonFor(systemError, error, text));
    }
}

} // namespace TextLines
