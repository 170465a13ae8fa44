#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <chrono>
#include <functional>

// The remote's locks: the PIN check, the lockout of an address after wrong PINs, and session tokens.
// Time comes from an injected clock so that tests can step it.
class RemoteSecurity {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr int MaxFailures = 5;
    static constexpr std::chrono::seconds LockoutTime {60};
    static constexpr std::chrono::hours SessionIdleTime {12};
    static constexpr int MaxSessions = 64;

    explicit RemoteSecurity(Clock clock = {});

    static QByteArray randomBytes(int count);
    // PBKDF2-HMAC-SHA256 of the PIN with the salt: a stolen settings file does not give the PIN away at a glance.
    static QByteArray hashPin(const QString& pin, const QByteArray& salt);
    // Compares without stopping at the first difference, so the time taken tells nothing.
    static bool equalConstantTime(const QByteArray& a, const QByteArray& b);

    // The stored PIN (hex salt and hash, as the settings keep them); a new PIN ends every session.
    void setStoredPin(const QString& saltHex, const QString& hashHex);

    enum class PinResult { Accepted, Wrong, LockedOut, NoPin };
    // A PIN typed on the remote, from one address. Every attempt during a lockout is refused, the right
    // PIN included.
    PinResult checkPin(const QString& address, const QString& pin);
    // Seconds until the address may try again; 0 when it is not locked out.
    int lockoutSeconds(const QString& address) const;

    // A new session after an accepted PIN: the token the browser keeps in its cookie.
    QByteArray startSession();
    // True while the token names a session that has not been idle too long; a use keeps it alive.
    bool checkSession(const QByteArray& token);
    void endSession(const QByteArray& token);
    void endAllSessions() { m_sessions.clear(); }
    int sessionCount() const { return int(m_sessions.size()); }

private:
    struct Failures {
        int count = 0;
        std::chrono::steady_clock::time_point lockedUntil {};
    };
    std::chrono::steady_clock::time_point now() const;
    static QByteArray tokenKey(const QByteArray& token);

    Clock m_clock;
    QByteArray m_salt;
    QByteArray m_hash;
    QHash<QString, Failures> m_failures;
    // Keyed by the token's digest: the lookup never compares the secret itself.
    QHash<QByteArray, std::chrono::steady_clock::time_point> m_sessions;
};
