#pragma once

#include "base/SettingKeys.h"
#include "base/SettingsStore.h"

#include <QJsonObject>
#include <QString>

// How the lower third (/lower-third, a browser source of streaming software) draws the lines on the screen.
struct LowerThirdStyle {
    static constexpr int MinimumSize = 12;
    static constexpr int MaximumSize = 200;
    QString font = QStringLiteral("sans-serif"); // a family name: letters, digits, spaces, "-" and "_"
    int size = 48; // pixels of the browser source
    QString textColor = QStringLiteral("#FFFFFF");
    QString backColor = QStringLiteral("#000000");
    int backOpacity = 60; // percent; 0: the text alone over the video
    int lines = 2; // 1 or 2
    friend bool operator==(const LowerThirdStyle&, const LowerThirdStyle&) = default;

    // What the page is sent; every value is one of the checked forms, so the page only ever sets style values.
    QJsonObject toJson() const;
    // A family name the page may use, or "" when the text holds anything else.
    static QString checkedFont(const QString& text);
    // "#RRGGBB" in capitals, or "" when the text is no such colour.
    static QString checkedColor(const QString& text);
};

// The remote's settings ("Remote Settings"). The PIN is kept only as a salted hash.
struct RemoteSettings {
    static inline const QString& Section = SettingsSection::Remote;
    // 4316 belongs to a peer's remote, 4317 to its WebSocket; see docs/ARCHITECTURE.md for the choice.
    static constexpr int DefaultPort = 4330;
    static constexpr int MinimumPinLength = 4;
    static constexpr int MaximumPinLength = 12;

    bool enabled = false;
    int port = DefaultPort;
    QString listenAddress; // "" for every interface, else one address of this machine
    bool stageView = true; // /stage without a PIN
    QString pinSalt; // hex
    QString pinHash; // hex
    LowerThirdStyle lowerThird;
    QString serviceStart; // "HH:MM" or ""

    bool hasPin() const { return !pinHash.isEmpty() && !pinSalt.isEmpty(); }

    // Unreadable or out-of-range values fall back to the defaults: the remote stays off rather than
    // listening somewhere unexpected.
    static RemoteSettings read(const SettingsStore& store);
    void save(SettingsStore& store) const;

    // "HH:MM" for a time of day written "H:MM" or "HH:MM", else "".
    static QString checkedServiceStart(const QString& text);
    // "" when the PIN is acceptable, else what is wrong with it.
    static QString pinProblem(const QString& pin);
    // A new salt and the hash of the PIN; the PIN itself is not kept.
    void setPin(const QString& pin);
};
