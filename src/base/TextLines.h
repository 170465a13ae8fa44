#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The legacy text form: Windows-1252, lines ending at CR LF or a lone CR (a lone LF stays in the
// line), every written line ending in CR LF.
namespace TextLines {

QString decode(const QByteArray& bytes);
// The text when the bytes are valid UTF-8 (a leading byte-order mark dropped; plain ASCII is both), else
// nothing: files written by today's editors keep their accents, legacy ones go to decode.
std::optional<QString> asUtf8(const QByteArray& bytes);
// A text file that may be either: UTF-8 when it is valid UTF-8, else Windows-1252.
QString decodeUtf8OrLegacy(const QByteArray& bytes);
QByteArray encode(const QString& text);

// Splits 8-bit text into lines; a final line without an ending still counts, an empty tail does not.
QStringList split(const QByteArray& bytes);
// The same for text already decoded.
QStringList splitText(const QString& text);
// Every line followed by CR LF.
QByteArray join(const QStringList& lines);

// Throws VersalumError 53 when the file is missing, 75 when it cannot be read.
QByteArray readBytes(const QString& path);
QStringList read(const QString& path);

// Replaces the file as a whole: a crash or a full disk leaves the old file as it was. Throws 75 naming
// the file and the reason (writeError).
void writeBytes(const QString& path, const QByteArray& bytes);
void write(const QString& path, const QStringList& lines);
// Adds lines at the end of the file, creating it when missing. Throws 75.
void append(const QString& path, const QStringList& lines);
// The same for bytes already encoded (a UTF-8 companion of a legacy file); a failed write leaves the file as it was.
void appendBytes(const QString& path, const QByteArray& bytes);

} // namespace TextLines
