#pragma once

#include "base/SettingsStore.h"

#include <QString>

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

    bool hasPin() const { return !pinHash.isEmpty() && !pinSalt.isEmpty(); }

    // Unreadable or out-of-range values fall back to the defaults: the remote stays off rather than
    // listening somewhere unexpected.
    static RemoteSettings read(const SettingsStore& store);
    void save(SettingsStore& store) const;

    // "" when the PIN is acceptable, else what is wrong with it.
    static QString pinProblem(const QString& pin);
    // A new salt and the hash of the PIN; the PIN itself is not kept.
    void setPin(const QString& pin);
};
