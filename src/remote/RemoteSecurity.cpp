/*
 * Guards the remote with a salted PIN hash, with per-address and global lockouts after wrong PINs,
 * and with session tokens. A login runs beginPin, then the slow hashPin, then finishPin; checkPin
 * does all three in one call. finishPin keeps the failure counts that lockoutSeconds reads. After
 * an accepted login, startSession hands out a token, and checkSession looks it up by its SHA-256
 * digest on each request. Every time comes from now(), so an injected clock drives both the
 * lockouts and the idle expiry.
 */
#include "remote/RemoteSecurity.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <algorithm>

namespace {
constexpr int PinIterations = 20000;
constexpr int TokenBytes = 32;
} // namespace

RemoteSecurity::RemoteSecurity(Clock clock)
    : m_clock(std::move(clock))
{
}

std::chrono::steady_clock::time_point RemoteSecurity::now() const
{
    // An empty Clock falls back to the real steady clock.
    return m_clock ? m_clock() : std::chrono::steady_clock::now();
}

QByteArray RemoteSecurity::randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    auto* generator = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        bytes[i] = char(generator->bounded(256));
    return bytes;
}

QByteArray RemoteSecurity::hashPin(const QString& pin, const QByteArray& salt)
{
    // PBKDF2 with one output block (32 bytes of SHA-256).
    const QByteArray password = pin.toUtf8();
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    // The big-endian block index 1 that PBKDF2 appends to the salt for its first output block.
    mac.addData(QByteArray::fromHex("00000001"));
    QByteArray u = mac.result();
    QByteArray result = u;
    for (int i = 1; i < PinIterations; ++i) {
        // reset() clears the message but keeps the PIN as the key, so each round computes
        // HMAC(PIN, previous round).
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int j = 0; j < result.size(); ++j)
            result[j] = char(result[j] ^ u[j]);
    }
    return result;
}

bool RemoteSecurity::equalConstantTime(const QByteArray& a, const QByteArray& b)
{
    // Unequal lengths fail at once, but the loop still runs over the longer input and reads zero
    // past the shorter one. "ab" against "abc" takes three steps and returns false.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = i < a.size() ? uchar(a[i]) : uchar(0);
        const auto y = i < b.size() ? uchar(b[i]) : uchar(0);
        difference |= uchar(x ^ y);
    }
    return difference == 0;
}

void RemoteSecurity::setStoredPin(const QString& saltHex, const QString& hashHex)
{
    m_salt = QByteArray::fromHex(saltHex.toLatin1());
    m_hash = QByteArray::fromHex(hashHex.toLatin1());
    m_sessions.clear();
}

std::chrono::seconds RemoteSecurity::lockoutFor(int lockouts)
{
    auto time = LockoutTime;
    // Doubles per lockout: 1 gives 60 s, 2 gives 120 s, 3 gives 240 s. The seventh would reach
    // 3840 s and is capped at 3600 s.
    for (int i = 1; i < lockouts && time < LongestLockout; ++i)
        time *= 2;
    return std::min(time, LongestLockout);
}

int RemoteSecurity::lockoutSeconds(const QString& address) const
{
    const auto t = now();
    // The global lock applies to every address; the address's own lock counts only when it lasts
    // longer.
    auto until = m_global.lockedUntil;
    const auto it = m_failures.constFind(address);
    if (it != m_failures.cend())
        until = std::max(until, it->lockedUntil);
    if (until <= t)
        return 0;
    // Rounded up, so 0.2 s left reads as 1 rather than 0 while the lock still holds.
    return int(std::chrono::ceil<std::chrono::seconds>(until - t).count());
}

RemoteSecurity::PinResult RemoteSecurity::beginPin(const QString& address, QByteArray* salt) const
{
    if (m_hash.isEmpty() || m_salt.isEmpty())
        return PinResult::NoPin;
    if (lockoutSeconds(address) > 0)
        return PinResult::LockedOut;
    if (salt)
        *salt = m_salt;
    // Wrong here means "go on". The salt is handed out only when neither check above refused the
    // attempt.
    return PinResult::Wrong;
}

RemoteSecurity::PinResult RemoteSecurity::finishPin(
    const QString& address, const QByteArray& salt, const QByteArray& hash)
{
    if (m_hash.isEmpty() || m_salt.isEmpty())
        return PinResult::NoPin;
    // Checked again: another attempt may have locked the address while this one was being hashed.
    if (lockoutSeconds(address) > 0)
        return PinResult::LockedOut;
    const auto t = now();
    // operator[] creates the entry for an address seen for the first time; an accepted PIN removes
    // it again.
    Failures& failures = m_failures[address];
    if (failures.count >= MaxFailures)
        failures.count = 0; // the lockout is over: a fresh start, but the next one lasts longer
    // The salt is compared too, so a hash made before setStoredPin changed the PIN counts as
    // wrong.
    if (salt == m_salt && equalConstantTime(hash, m_hash)) {
        m_failures.remove(address);
        m_global = {};
        return PinResult::Accepted;
    }
    ++m_failureTotal;
    if (++failures.count >= MaxFailures)
        failures.lockedUntil = t + lockoutFor(++failures.lockouts);
    // A new window starts when the old one is over, or when its count had already reached the
    // limit, which means a global lockout has just run out.
    if (t - m_globalWindowStart >= GlobalWindow || m_global.count >= MaxGlobalFailures)
        m_globalWindowStart = t, m_global.count = 0;
    // The twentieth wrong PIN within one window, from any mix of addresses, locks out all of them.
    if (++m_global.count >= MaxGlobalFailures)
        m_global.lockedUntil = t + lockoutFor(++m_global.lockouts);
    // Forget addresses that are neither locked nor counting, so that many addresses cannot fill the table.
    if (m_failures.size() > 4096)
        for (auto it = m_failures.begin(); it != m_failures.end();)
            it = it->lockedUntil <= t && it->lockouts == 0 ? m_failures.erase(it) : std::next(it);
    return PinResult::Wrong;
}

RemoteSecurity::PinResult RemoteSecurity::checkPin(const QString& address, const QString& pin)
{
    QByteArray salt;
    const PinResult first = beginPin(address, &salt);
    if (first != PinResult::Wrong)
        return first;
    return finishPin(address, salt, hashPin(pin, salt));
}

QByteArray RemoteSecurity::tokenKey(const QByteArray& token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}

QByteArray RemoteSecurity::startSession()
{
    const auto t = now();
    // Forget idle sessions, and the oldest one when too many are open.
    for (auto it = m_sessions.begin(); it != m_sessions.end();)
        it = t - it.value() > SessionIdleTime ? m_sessions.erase(it) : std::next(it);
    if (m_sessions.size() >= MaxSessions) {
        // Dereferencing a QHash iterator gives the value, so this picks the session whose last use
        // is oldest.
        auto oldest = std::min_element(m_sessions.begin(), m_sessions.end());
        m_sessions.erase(oldest);
    }
    const QByteArray token
        = randomBytes(TokenBytes).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    m_sessions.insert(tokenKey(token), t);
    return token;
}

bool RemoteSecurity::checkSession(const QByteArray& token)
{
    if (token.isEmpty())
        return false;
    const auto it = m_sessions.find(tokenKey(token));
    if (it == m_sessions.end())
        return false;
    const auto t = now();
    if (t - it.value() > SessionIdleTime) {
        m_sessions.erase(it);
        return false;
    }
    // Each successful check restarts the twelve-hour idle time.
    it.value() = t;
    return true;
}

void RemoteSecurity::endSession(const QByteArray& token)
{
    m_sessions.remove(tokenKey(token));
}
