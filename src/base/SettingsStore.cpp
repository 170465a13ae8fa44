/*
 * Keeps the program's settings in an INI file through QSettings and makes section and key lookups
 * ignore case. Every read, write and contains call first goes through storedKey, which finds the
 * spelling the file already uses, so a differently cased request reaches the same line. Typed
 * reads fetch text and parse it with VbConvert. Text that does not parse gives the default and is
 * recorded once per key in the two mutable lists, which takeBadValues and takeBadValuesMessage
 * then hand over. Typed writes format with the same VbConvert helpers, so what is written reads
 * back.
 */
#include "base/SettingsStore.h"

#include "base/ErrorReport.h"
#include "base/VbConvert.h"

#include <utility>

using namespace Qt::StringLiterals;

// QSettings picks the file's place from the user scope and the two names given here.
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
    // With no matching group the caller's spelling is used, so a new section is created as the
    // caller spelled it.
    QString group = section;
    const QStringList groups = m_settings->childGroups();
    // The first group that matches without regard to case wins, in the order childGroups lists
    // them.
    for (const QString& g : groups) {
        if (g.compare(section, Qt::CaseInsensitive) == 0) {
            group = g;
            break;
        }
    }
    // The group is open only long enough to list its keys; endGroup must follow at once, or later
    // full-path keys would resolve inside it.
    m_settings->beginGroup(group);
    const QStringList keys = m_settings->childKeys();
    m_settings->endGroup();
    for (const QString& k : keys) {
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return group + u'/' + k;
    }
    // No stored key matched, so the caller's spelling is used under the resolved group:
    // write("display settings", "Width") into a file holding [Display Settings] gives "Display
    // Settings/Width".
    return group + u'/' + key;
}

QString SettingsStore::read(const QString& section, const QString& key, const QString& defaultValue) const
{
    // A missing key gives an invalid QVariant, so the default comes back and nothing is written to
    // the file.
    const QVariant value = m_settings->value(storedKey(section, key));
    if (!value.isValid())
        return defaultValue;
    // A value with a comma comes back from the INI form as a list: join it again.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u", "_s);
    // Any other stored value, a number included, is returned as its text form.
    return value.toString();
}

bool SettingsStore::contains(const QString& section, const QString& key) const
{
    // Goes through storedKey, so contains agrees with read about which spelling counts.
    return m_settings->contains(storedKey(section, key));
}

void SettingsStore::write(const QString& section, const QString& key, const QString& value)
{
    // QSettings holds the change in memory until sync or until it writes on its own.
    m_settings->setValue(storedKey(section, key), value);
}

void SettingsStore::noteBadValue(const QString& section, const QString& key, const QString& value, const QString& kind,
    const QString& defaultText) const
{
    // Named as the file spells it, so that the operator finds the line.
    const QString stored = storedKey(section, key);
    // The first slash splits the resolved path into group and key for the message.
    const qsizetype slash = stored.indexOf(u'/');
    // The lowercased path is the identity, so "width" and "Width" count as one key. m_badKeys is
    // never cleared, so a key is reported at most once for the store's whole life, even after
    // takeBadValues.
    const QString id = stored.toLower();
    if (m_badKeys.contains(id))
        return;
    m_badKeys.append(id);
    // For example: "Width" under "Display Settings" is "abc", which is not a number; "800" is used
    // instead.
    m_badValues.append(u"\""_s + stored.mid(slash + 1) + u"\" under \""_s + stored.left(slash) + u"\" is \""_s + value
        + u"\", which is not "_s + kind + u"; \""_s + defaultText + u"\" is used instead."_s);
}

QStringList SettingsStore::takeBadValues()
{
    // Returns the pending messages and leaves the list empty for the next round.
    return std::exchange(m_badValues, {});
}

QString SettingsStore::takeBadValuesMessage()
{
    const QStringList bad = takeBadValues();
    if (bad.isEmpty())
        return {};
    // The lines are joined with CR LF, after a heading that names the settings file.
    return u"Some settings in "_s + fileName() + u" cannot be used:\r\n"_s + bad.join(u"\r\n"_s);
}

bool SettingsStore::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // The default is passed as text, so an absent key parses back to the default and is never
    // reported as bad.
    const QString text = read(section, key, VbConvert::boolText(defaultValue));
    try {
        return VbConvert::toBool(text);
    } catch (const VersalumError&) {
        noteBadValue(section, key, text, u"True or False"_s, VbConvert::boolText(defaultValue));
        return defaultValue;
    }
}

int SettingsStore::readInt(const QString& section, const QString& key, int defaultValue) const
{
    const QString text = read(section, key, QString::number(defaultValue));
    try {
        return VbConvert::toInt(text);
    } catch (const VersalumError& e) {
        // Too big, such as "3000000000" for an int, raises Overflow and is worded as size.
        // Anything else, such as "abc", is worded as not a number.
        noteBadValue(section, key, text,
            e.number() == ErrorNumber::Overflow ? u"a number of a usable size"_s : u"a number"_s,
            QString::number(defaultValue));
        return defaultValue;
    }
}

double SettingsStore::readDouble(const QString& section, const QString& key, double defaultValue) const
{
    // numberText keeps 15 significant digits, so the default's text parses back to the same value.
    const QString text = read(section, key, VbConvert::numberText(defaultValue));
    try {
        return VbConvert::toNumber(text);
    } catch (const VersalumError&) {
        noteBadValue(section, key, text, u"a number"_s, VbConvert::numberText(defaultValue));
        return defaultValue;
    }
}

void SettingsStore::writeBool(const QString& section, const QString& key, bool value)
{
    write(section, key, VbConvert::boolText(value));
}

void SettingsStore::writeInt(const QString& section, const QString& key, qint64 value)
{
    // The value is stored as a 64-bit number, but readInt accepts only the int range. A larger
    // value reads back as too big and gives the default.
    write(section, key, QString::number(value));
}

void SettingsStore::writeDouble(const QString& section, const QString& key, double value)
{
    write(section, key, VbConvert::numberText(value));
}

void SettingsStore::sync()
{
    // Forces the in-memory changes out to the file now.
    m_settings->sync();
}
