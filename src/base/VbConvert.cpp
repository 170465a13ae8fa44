/*
 * Converts between text and numbers, truth values and dates under the store's classic conventions.
 * val is a lenient reader of a leading number that never fails. toNumber, toInt and toBool are
 * strict and throw VersalumError. Every whole-number result goes through roundHalfEven, then
 * toWhole, which throws on an out-of-range value, or clampWhole, which clamps it. boolText,
 * numberText and the date formatters write forms that the readers here accept back.
 */
#include "base/VbConvert.h"

#include "base/ErrorReport.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace VbConvert {

static bool isHexDigit(QChar c)
{
    // Only ASCII hex digits count, so the "&H" scan stops at anything else.
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

qint64 roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is the first double past the range; converting it or anything beyond is undefined.
    constexpr double Limit = 9223372036854775808.0;
    // With the default rounding mode in force, nearbyint sends halves to the even neighbour.
    const double rounded = std::nearbyint(value); // default rounding mode is to-nearest-even
    // For example 1e19 lies past the range and gives the largest qint64.
    if (rounded >= Limit)
        return std::numeric_limits<qint64>::max();
    if (rounded < -Limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(rounded);
}

qint64 toWhole(double value, qint64 min, qint64 max)
{
    const qint64 whole = roundHalfEven(value);
    // roundHalfEven saturates at the qint64 ends, so a result equal to either end is taken as
    // overflow even when [min, max] includes it. toWhole(2.5, 0, 10) gives 2, while 1e10 against
    // the int range throws.
    if (std::isnan(value) || whole < min || whole > max || whole == std::numeric_limits<qint64>::max()
        || whole == std::numeric_limits<qint64>::min())
        throw VersalumError(ErrorNumber::Overflow, u"Overflow"_s);
    return whole;
}

qint64 clampWhole(double value, qint64 min, qint64 max)
{
    // Out-of-range values clamp rather than throw: 1e10 against the int range gives its maximum,
    // and not-a-number rounds to 0 before clamping.
    return std::clamp(roundHalfEven(value), min, max);
}

double val(const QString& text)
{
    int i = 0;
    const int n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
            ++i;
    };
    skipBlanks();
    // "&H1F" sums 1×16+15 = 31. "&H" with no digits gives 0, and no sign is read in this form.
    if (i + 1 < n && text[i] == u'&' && (text[i + 1] == u'H' || text[i + 1] == u'h')) {
        // Summed as a double: more than 16 digits would overflow any integer.
        double v = 0;
        for (i += 2; i < n && isHexDigit(text[i]); ++i)
            v = v * 16 + QString(text[i]).toInt(nullptr, 16);
        return v;
    }
    // Digits may be separated by blanks, as the classic conversion allows ("1 2" -> 12).
    QString number;
    bool seenDigit = false, seenPoint = false, seenExp = false;
    // A single leading sign is kept, and only before any blanks between digits.
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        number += text[i++];
    for (; i < n; ++i) {
        const QChar c = text[i];
        // Only ASCII digits count, so other scripts' digits end the number.
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            seenDigit = true;
        } else if (c == u'.' && !seenPoint && !seenExp) {
            number += c;
            seenPoint = true;
        } else if ((c == u'e' || c == u'E') && seenDigit && !seenExp) {
            seenExp = true;
            QString exp = u"e"_s;
            int j = i + 1;
            if (j < n && (text[j] == u'-' || text[j] == u'+'))
                exp += text[j++];
            if (j < n && text[j].isDigit()) {
                number += exp;
                i = j - 1;
            } else {
                break;
            }
        } else if (c == u' ' || c == u'\t') {
            continue;
        } else {
            break;
        }
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    // A collected text of only a sign, or nothing at all, fails to parse and gives 0.
    return ok ? v : 0.0;
}

double toNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // The text reader also takes "inf" and "nan", which are words here, not numbers.
    if (!ok || !std::isfinite(v))
        throw VersalumError(ErrorNumber::TypeMismatch, u"Type mismatch"_s);
    return v;
}

int toInt(const QString& text)
{
    // "2.5" gives 2 and "3.5" gives 4. "3e9" passes toNumber but throws Overflow in toWhole.
    return int(toWhole(toNumber(text), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool toBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(u"True"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False"_s, Qt::CaseInsensitive) == 0)
        return false;
    // Words other than True and False must parse as numbers: "0.0" is false, "2" is true and "yes"
    // throws.
    return toNumber(t) != 0.0;
}

QString boolText(bool value)
{
    return value ? u"True"_s : u"False"_s;
}

QString ltrim(const QString& text)
{
    qsizetype start = 0;
    // Only the space character is removed, to match the classic trims.
    while (start < text.size() && text[start] == u' ')
        ++start;
    return start == 0 ? text : text.mid(start);
}

QString rtrim(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return end == text.size() ? text : text.left(end);
}

QString trim(const QString& text)
{
    return rtrim(ltrim(text));
}

QString numberText(double value)
{
    // Uses up to 15 significant digits in the 'g' form, so 0.1 stays "0.1" and 1e20 becomes
    // "1e+20".
    return QString::number(value, 'g', 15);
}

QString shortDate(const QDate& date)
{
    return date.toString(u"MM/dd/yyyy"_s);
}

QString longDate(const QDate& date)
{
    // A fixed English locale keeps the day and month names the same whatever the system language.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, u"dddd, MMMM d, yyyy"_s);
}

QDate parseShortDate(const QString& text)
{
    QString t = text.trimmed();
    // Dashes become slashes, so both separators split alike. Parts come in month, day, year order.
    t.replace(u'-', u'/');
    const QStringList parts = t.split(u'/');
    if (parts.size() != 3)
        return {};
    bool okM = false, okD = false, okY = false;
    const int m = parts[0].toInt(&okM), d = parts[1].toInt(&okD), y = parts[2].toInt(&okY);
    if (!okM || !okD || !okY)
        return {};
    // Out-of-range parts, such as month 13, give an invalid QDate, the same result as text that
    // does not parse.
    return QDate(y, m, d);
}

} // namespace VbConvert
