#include "base/SettingsStore.h"

#include "base/VbConvert.h"

using namespace Qt::StringLiterals;

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, u"Orvanel"_s, u"Versalum"_s))
{
}

SettingsStore::SettingsStore(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}

// QSettings compares case-sensitively on this platform: find the spelling already stored.
QString SettingsStore::storedKey(const QString& section, const QString& key) const
{
    QString group = section;
    const QStringList groups = m_settings->childGroups();
    for (const QString& g : groups) {
        if (g.compare(section, Qt::CaseInsensitive) == 0) {
            group = g;
            break;
        }
    }
    m_settings->beginGroup(group);
    const QStringList keys = m_settings->childKeys();
    m_settings->endGroup();
    for (const QString& k : keys) {
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return group + u'/' + k;
    }
    return group + u'/' + key;
}

QString SettingsStore::read(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QVariant value = m_settings->value(storedKey(section, key));
    if (!value.isValid())
        return defaultValue;
    // A value with a comma comes back from the INI form as a list: join it again.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u", "_s);
    return value.toString();
}

bool SettingsStore::contains(const QString& section, const QString& key) const
{
    return m_settings->contains(storedKey(section, key));
}

void SettingsStore::write(const QString& section, const QString& key, const QString& value)
{
    m_settings->setValue(storedKey(section, key), value);
}

bool SettingsStore::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return VbConvert::toBool(read(section, key, VbConvert::boolText(defaultValue)));
}

int SettingsStore::readInt(const QString& section, const QString& key, int defaultValue) const
{
    return VbConvert::toInt(read(section, key, QString::number(defaultValue)));
}

double SettingsStore::readDouble(const QString& section, const QString& key, double defaultValue) const
{
    return VbConvert::toNumber(read(section, key, VbConvert::numberText(defaultValue)));
}

void SettingsStore::writeBool(const QString& section, const QString& key, bool value)
{
    write(section, key, VbConvert::boolText(value));
}

void SettingsStore::writeInt(const QString& section, const QString& key, qint64 value)
{
    write(section, key, QString::number(value));
}

void SettingsStore::writeDouble(const QString& section, const QString& key, double value)
{
    write(section, key, VbConvert::numberText(value));
}

void SettingsStore::sync()
{
    m_settings->sync();
}
