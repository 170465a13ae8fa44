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
    // Each further lockout of the same address lasts twice as long, up to an hour.
    static constexpr std::chrono::seconds LongestLockout {3600};
    // Wrong PINs from all addresses together: this many within the window lock every address out, so that
    // many addresses cannot share out the guessing; that lockout grows the same way.
    static constexpr int MaxGlobalFailures = 20;
    static constexpr std::chrono::seconds GlobalWindow {600};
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
    // The same in two steps, so that the slow hash can run on another thread: beginPin answers LockedOut
    // or NoPin at once, or Wrong meaning "go on" with the salt to hash with; finishPin takes the hash made
    // with that salt and keeps the count. A PIN changed in between makes the attempt wrong.
    PinResult beginPin(const QString& address, QByteArray* salt) const;
    PinResult finishPin(const QString& address, const QByteArray& salt, const QByteArray& hash);
    // Wrong PINs since the start, from every address: what the console tells the operator.
    int failureCount() const { return m_failureTotal; }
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
        int lockouts = 0; // lockouts so far: each doubles the next
        std::chrono::steady_clock::time_point lockedUntil {};
    };
    static std::chrono::seconds lockoutFor(int lockouts);
    std::chrono::steady_clock::time_point now() const;
    static QByteArray tokenKey(const QByteArray& token);

    Clock m_clock;
    QByteArray m_salt;
    QByteArray m_hash;
    QHash<QString, Failures> m_failures;
    Failures m_global; // count: wrong PINs in the current window
    std::chrono::steady_clock::time_point m_globalWindowStart {};
    int m_failureTotal = 0;
    // Keyed by the token's digest: the lookup never compares the secret itself.
    QHash<QByteArray, std::chrono::steady_clock::time_point> m_sessions;
};
