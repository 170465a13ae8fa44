/*
 * Reads the remote's settings from the store and writes them back as text. On reading, any
 * unreadable or out-of-range value is replaced by its default. The lower-third font, the colours
 * and the service start pass through the same checked forms on the way in, and the start time
 * passes through them again on the way out. pinProblem and setPin handle a new PIN: the first says
 * what is wrong with it, and the second keeps only its salted hash.
 */
#include "remote/RemoteSettings.h"

#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "remote/RemoteSecurity.h"

#include <QRegularExpression>
#include <QTime>

using namespace Qt::StringLiterals;

namespace {
bool isHex(const QString& text)
{
    // Accepts lower case only, because read() lowers the text first. An odd length cannot be whole
    // bytes.
    if (text.isEmpty() || text.size() % 2)
        return false;
    for (QChar c : text)
        if (!(c.isDigit() || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}
} // namespace

RemoteSettings RemoteSettings::read(const SettingsStore& store)
{
    RemoteSettings s;
    const auto text = [&](const SettingKey<QString>& key) { return key.storedText(store).trimmed(); };
    // Only "True", in any case, switches the remote on. Anything else, empty text included, leaves
    // it off.
    s.enabled = text(Settings::RemoteEnabled).compare(u"True"_s, Qt::CaseInsensitive) == 0;
    bool ok = false;
    const int port = text(Settings::RemotePort).toInt(&ok);
    // Unparsable text and ports below 1024 fall back to the default: "80" gives 4330.
    s.port = ok && port >= 1024 && port <= 65535 ? port : DefaultPort;
    // The server checks that the address is one of this machine's.
    s.listenAddress = text(Settings::RemoteListenAddress);
    // The reverse of enabled: the stage view stays on unless the text says "False".
    s.stageView = text(Settings::RemoteStageView).compare(u"False"_s, Qt::CaseInsensitive) != 0;
    s.pinSalt = text(Settings::RemotePinSalt).toLower();
    s.pinHash = text(Settings::RemotePinHash).toLower();
    if (!isHex(s.pinSalt) || !isHex(s.pinHash))
        s.pinSalt.clear(), s.pinHash.clear();
    LowerThirdStyle& l = s.lowerThird;
    // Each lower-third field keeps its default unless the stored text passes that field's check.
    if (const QString font = LowerThirdStyle::checkedFont(text(Settings::LowerThirdFont)); !font.isEmpty())
        l.font = font;
    const int size = text(Settings::LowerThirdSize).toInt(&ok);
    if (ok && size >= LowerThirdStyle::MinimumSize && size <= LowerThirdStyle::MaximumSize)
        l.size = size;
    if (const QString color = LowerThirdStyle::checkedColor(text(Settings::LowerThirdTextColor)); !color.isEmpty())
        l.textColor = color;
    if (const QString color = LowerThirdStyle::checkedColor(text(Settings::LowerThirdBackColor)); !color.isEmpty())
        l.backColor = color;
    const int opacity = text(Settings::LowerThirdBackOpacity).toInt(&ok);
    if (ok && opacity >= 0 && opacity <= 100)
        l.backOpacity = opacity;
    const int lines = text(Settings::LowerThirdLines).toInt(&ok);
    if (ok && (lines == 1 || lines == 2))
        l.lines = lines;
    s.serviceStart = checkedServiceStart(text(Settings::ServiceStart));
    return s;
}

void RemoteSettings::save(SettingsStore& store) const
{
    Settings::RemoteEnabled.write(store, enabled ? u"True"_s : u"False"_s);
    Settings::RemotePort.write(store, QString::number(port));
    Settings::RemoteListenAddress.write(store, listenAddress);
    Settings::RemoteStageView.write(store, stageView ? u"True"_s : u"False"_s);
    Settings::RemotePinSalt.write(store, pinSalt);
    Settings::RemotePinHash.write(store, pinHash);
    Settings::LowerThirdFont.write(store, lowerThird.font);
    Settings::LowerThirdSize.write(store, QString::number(lowerThird.size));
    Settings::LowerThirdTextColor.write(store, lowerThird.textColor);
    Settings::LowerThirdBackColor.write(store, lowerThird.backColor);
    Settings::LowerThirdBackOpacity.write(store, QString::number(lowerThird.backOpacity));
    Settings::LowerThirdLines.write(store, QString::number(lowerThird.lines));
    Settings::ServiceStart.write(store, checkedServiceStart(serviceStart));
    store.sync();
}

QString LowerThirdStyle::checkedFont(const QString& text)
{
    // Letters and digits of any script, spaces, "_" and "-", from 1 to 64 characters after inner
    // whitespace is folded.
    static const QRegularExpression family(u"^[\\p{L}\\p{N} _-]{1,64}$"_s);
    const QString trimmed = text.simplified();
    return family.match(trimmed).hasMatch() ? trimmed : QString();
}

QString LowerThirdStyle::checkedColor(const QString& text)
{
    static const QRegularExpression color(u"^#[0-9A-Fa-f]{6}$"_s);
    const QString trimmed = text.trimmed();
    // Turned to capitals, so "#ffcc00" and "#FFCC00" are stored and compared the same.
    return color.match(trimmed).hasMatch() ? trimmed.toUpper() : QString();
}

QJsonObject LowerThirdStyle::toJson() const
{
    return {{u"font"_s, font}, {u"size"_s, size}, {u"color"_s, textColor}, {u"back"_s, backColor},
        {u"opacity"_s, backOpacity}, {u"lines"_s, lines}};
}

QString RemoteSettings::checkedServiceStart(const QString& text)
{
    // "9:05" and "09:05" both become "09:05". Text that does not parse becomes "", meaning no
    // start time.
    const QTime time = QTime::fromString(text.trimmed(), u"H:mm"_s);
    return time.isValid() ? time.toString(u"HH:mm"_s) : QString();
}

QString RemoteSettings::pinProblem(const QString& pin)
{
    // Length is checked before content, so "12a" is reported as too short.
    if (pin.size() < MinimumPinLength)
        return u"The PIN needs at least %1 digits."_s.arg(MinimumPinLength);
    if (pin.size() > MaximumPinLength)
        return u"The PIN may have at most %1 digits."_s.arg(MaximumPinLength);
    for (QChar c : pin)
        if (c < u'0' || c > u'9')
            return u"The PIN may hold digits only."_s;
    return {};
}

void RemoteSettings::setPin(const QString& pin)
{
    // 16 bytes give a 32-character hex salt, and the SHA-256 output gives a 64-character hex hash.
    const QByteArray salt = RemoteSecurity::randomBytes(16);
    pinSalt = QString::fromLatin1(salt.toHex());
    pinHash = QString::fromLatin1(RemoteSecurity::hashPin(pin, salt).toHex());
}
