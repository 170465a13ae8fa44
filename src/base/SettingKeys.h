#pragma once

#include "base/SettingsStore.h"

// One stored setting: its section, its key and the value an empty store gives. A key that more than one
// module reads is declared once below, so its default cannot drift between readers.
template <typename T> struct SettingKey {
    const QString& section;
    QString key;
    T defaultValue;

    // The stored value, or the default when none is stored or the text is not of the type (the store
    // notes it for the operator).
    T read(const SettingsStore& store) const;
    // The same; kept for readers that say so at the call.
    T readOrDefault(const SettingsStore& store) const;
    void write(SettingsStore& store, const T& value) const;
    bool isStored(const SettingsStore& store) const { return store.contains(section, key); }
};

extern template struct SettingKey<bool>;
extern template struct SettingKey<int>;
extern template struct SettingKey<double>;
extern template struct SettingKey<QString>;

// Keys read by more than one module. Keys that one settings group alone reads stay in that group's
// read procedure (ScreenSettings, InterfaceSettings).
namespace Settings {
inline const SettingKey<bool> GetSongsFromNet {SettingsSection::Computer, QStringLiteral("Get Songs From Net"), false};
inline const SettingKey<bool> AutoUpdate {SettingsSection::Computer, QStringLiteral("Auto Update"), false};
inline const SettingKey<QString> NetDrive {SettingsSection::Computer, QStringLiteral("Net Drive"), QStringLiteral("/")};
inline const SettingKey<bool> TrackSongUsage {SettingsSection::Computer, QStringLiteral("Track Song Usage"), true};
inline const SettingKey<bool> ShowSongKey {SettingsSection::Computer, QStringLiteral("Show Song Key"), true};
inline const SettingKey<int> AutoShow {SettingsSection::Computer, QStringLiteral("Auto Show"), 0};
inline const SettingKey<bool> AutoScroll {SettingsSection::Computer, QStringLiteral("Auto Scroll"), false};
inline const SettingKey<QString> Message {SettingsSection::Computer, QStringLiteral("Message"), QString()};
inline const SettingKey<QString> Prayer {SettingsSection::Computer, QStringLiteral("Prayer"), QString()};
inline const SettingKey<QString> CurrentTheme {
    SettingsSection::Computer, QStringLiteral("Current Theme"), QStringLiteral("verses.vrs")};

inline const SettingKey<bool> ShowKeyOnProjector {
    SettingsSection::Display, QStringLiteral("Show Key On Projector"), false};
inline const SettingKey<bool> AutoLoadImage {SettingsSection::Display, QStringLiteral("Auto Load Image"), true};
inline const SettingKey<int> CalendarLimit {SettingsSection::Display, QStringLiteral("Calendar Limit"), 14};
inline const SettingKey<double> DisplayTime {SettingsSection::Display, QStringLiteral("Display Time"), 15000};

// "Use Book #1".."#3": whether the book's number is offered for songs.
SettingKey<bool> UseBook(int book);
// "Show Book #1".."#3": whether the book's number is shown on the projection (book 3's is off by default).
SettingKey<bool> ShowBook(int book);
// "Book 1 Fore Color" and the others: the song number colours of books 1 and 2 (red + 256 × green + 65536 × blue).
SettingKey<int> BookForeColor(int book);
SettingKey<int> BookBackColor(int book);

// "Net Drive" with its closing slash, as every reader uses it.
QString netDrive(const SettingsStore& store);
} // namespace Settings
