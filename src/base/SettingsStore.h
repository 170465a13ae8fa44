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

    // Typed reads by the store's conventions; a text that does not convert throws VersalumError 13.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    double readDouble(const QString& section, const QString& key, double defaultValue) const;

    void writeBool(const QString& section, const QString& key, bool value);
    void writeInt(const QString& section, const QString& key, qint64 value);
    void writeDouble(const QString& section, const QString& key, double value);

    // Writes pending changes to disk (the store also does so on its own and when destroyed).
    void sync();

private:
    QString storedKey(const QString& section, const QString& key) const;

    std::unique_ptr<QSettings> m_settings;
};

// Section names.
namespace SettingsSection {
inline const QString Computer = QStringLiteral("Computer Settings");
inline const QString Display = QStringLiteral("Display Settings");
inline const QString Projector = QStringLiteral("Projector Settings");
inline const QString Background = QStringLiteral("Background Settings");
inline const QString Text = QStringLiteral("Text Settings");
} // namespace SettingsSection
