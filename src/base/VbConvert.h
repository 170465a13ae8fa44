#pragma once

#include <QDate>
#include <QString>

// A colour as the store keeps it: red + 256 × green + 65536 × blue.
constexpr int vbRgb(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}

// Value conventions of the settings store and the legacy data files.
namespace VbConvert {

// Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2. Values beyond the 64-bit range
// stop at its ends; not-a-number gives 0.
qint64 roundHalfEven(double value);

// Every whole number read from outside text goes through one of these two, so that a number too big
// for its field never wraps into another one.
// The nearest whole number (halves to even), or error 6 "Overflow" when it lies outside [min, max].
qint64 toWhole(double value, qint64 min, qint64 max);
// The same, held at the nearer end of [min, max] instead.
qint64 clampWhole(double value, qint64 min, qint64 max);

// Numeric value of the leading number in a text ("  12ab" -> 12, "x" -> 0, "&H1F" -> 31). Never fails:
// a number beyond the range of a double is infinite, which the whole-number conversions then catch.
double val(const QString& text);

// Strict number: the whole text (blanks trimmed) must be a number. Throws error 13 otherwise.
double toNumber(const QString& text);

// An integer as the store reads it: fractional text rounds halves to even. Throws error 13 or 6.
int toInt(const QString& text);

// "True"/"False" in any case, or a number (0 false, anything else true). Throws error 13 otherwise.
bool toBool(const QString& text);

QString boolText(bool value); // "True" / "False"

// The classic Trim, LTrim and RTrim: spaces only; tabs and line breaks stay.
QString trim(const QString& text);
QString ltrim(const QString& text);
QString rtrim(const QString& text);

// Shortest decimal text: 15000 -> "15000", 12.5 -> "12.5".
QString numberText(double value);

QString shortDate(const QDate& date); // "mm/dd/yyyy"
QString longDate(const QDate& date); // "dddd, mmmm d, yyyy" in English
// Reads "m/d/yyyy" (also with "-" as separator); an invalid date when it does not parse.
QDate parseShortDate(const QString& text);

} // namespace VbConvert
