#pragma once

#include <QSettings>
#include <QString>
#include <memory>

// The per-user settings store: section and key → text. Sections and keys compare without regard to
// case; absent keys give the caller's default and write nothing. Stored as an INI file.
class SettingsStore {
public:
    // The user's own store (organisation "Orvanel", application "Versalum").
    SettingsStore();
    // A store in the given INI file: tests and tools.
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();

    QString fileName() const;

    QString read(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    bool contains(const QString& section, const QString& key) const;
    void write(const QString& section, const QString& key, const QString& value);

    // Typed reads by the store's conventions. A stored text that is not of the type ("First Run=maybe",
    // a number too big) gives the default instead and is noted once per key for takeBadValues(): one bad
    // line in the settings file must never stop the program.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    double readDouble(const QString& section, const QString& key, double defaultValue) const;

    // The bad values noted since the last call, each in plain words naming its key and the default used.
    QStringList takeBadValues();
    // All of them as one message for the operator; empty when there are none. Clears them as takeBadValues.
    QString takeBadValuesMessage();

    void writeBool(const QString& section, const QString& key, bool value);
    void writeInt(const QString& section, const QString& key, qint64 value);
    void writeDouble(const QString& section, const QString& key, double value);

    // Writes pending changes to disk (the store also does so on its own and when destroyed).
    void sync();

private:
    QString storedKey(const QString& section, const QString& key) const;
    void noteBadValue(const QString& section, const QString& key, const QString& value, const QString& kind,
        const QString& defaultText) const;

    std::unique_ptr<QSettings> m_settings;
    mutable QStringList m_badKeys; // every key noted in this run, so each is told once
    mutable QStringList m_badValues; // not yet taken
};

// Section names.
namespace SettingsSection {
inline const QString Computer = QStringLiteral("Computer Settings");
inline const QString Display = QStringLiteral("Display Settings");
inline const QString Projector = QStringLiteral("Projector Settings");
inline const QString Background = QStringLiteral("Background Settings");
inline const QString Text = QStringLiteral("Text Settings");
inline const QString Remote = QStringLiteral("Remote Settings");
} // namespace SettingsSection
