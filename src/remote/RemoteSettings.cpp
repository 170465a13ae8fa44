#include "remote/RemoteSettings.h"

#include "base/SettingsStore.h"
#include "remote/RemoteSecurity.h"

using namespace Qt::StringLiterals;

namespace {
const QString EnabledKey = u"Remote Enabled"_s;
const QString PortKey = u"Port"_s;
const QString AddressKey = u"Listen Address"_s;
const QString StageKey = u"Stage View"_s;
const QString SaltKey = u"PIN Salt"_s;
const QString HashKey = u"PIN Hash"_s;

bool isHex(const QString& text)
{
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
    const auto text = [&](const QString& key) { return store.read(Section, key).trimmed(); };
    s.enabled = text(EnabledKey).compare(u"True"_s, Qt::CaseInsensitive) == 0;
    bool ok = false;
    const int port = text(PortKey).toInt(&ok);
    s.port = ok && port >= 1024 && port <= 65535 ? port : DefaultPort;
    // The server checks that the address is one of this machine's.
    s.listenAddress = text(AddressKey);
    s.stageView = text(StageKey).compare(u"False"_s, Qt::CaseInsensitive) != 0;
    s.pinSalt = text(SaltKey).toLower();
    s.pinHash = text(HashKey).toLower();
    if (!isHex(s.pinSalt) || !isHex(s.pinHash))
        s.pinSalt.clear(), s.pinHash.clear();
    return s;
}

void RemoteSettings::save(SettingsStore& store) const
{
    store.write(Section, EnabledKey, enabled ? u"True"_s : u"False"_s);
    store.write(Section, PortKey, QString::number(port));
    store.write(Section, AddressKey, listenAddress);
    store.write(Section, StageKey, stageView ? u"True"_s : u"False"_s);
    store.write(Section, SaltKey, pinSalt);
    store.write(Section, HashKey, pinHash);
    store.sync();
}

QString RemoteSettings::pinProblem(const QString& pin)
{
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
    const QByteArray salt = RemoteSecurity::randomBytes(16);
    pinSalt = QString::fromLatin1(salt.toHex());
    pinHash = QString::fromLatin1(RemoteSecurity::hashPin(pin, salt).toHex());
}
