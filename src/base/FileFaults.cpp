/*
 * Holds the process-wide write rule that tests install and that checkWrite consults. It also turns
 * a fault, or a system error code, into the operator's reason text. A mutex guards the rule, so
 * setting and checking it may happen on different threads.
 */
#include "base/FileFaults.h"

#include "base/ErrorReport.h"

#include <cerrno>
#include <cstring>
#include <mutex>

using namespace Qt::StringLiterals;

namespace FileFaults {
namespace {
std::mutex ruleMutex;
Rule currentRule;
} // namespace

void setWriteRule(Rule rule)
{
    const std::lock_guard lock(ruleMutex);
    currentRule = std::move(rule);
}

void checkWrite(const QString& path)
{
    Fault fault = Fault::None;
    {
        // The rule runs while the mutex is held, so it must not call setWriteRule itself.
        const std::lock_guard lock(ruleMutex);
        if (currentRule)
            fault = currentRule(path);
    }
    // The throw comes after the lock's scope has ended, so the mutex is already released.
    if (fault != Fault::None)
        throw writeError(path, reason(fault));
}

QString reason(Fault fault)
{
    switch (fault) {
    case Fault::DiskFull: return u"It cannot be written: the disk is full."_s;
    case Fault::ReadOnly: return u"It cannot be written: the folder is read-only."_s;
    case Fault::None: break;
    }
    // Fault::None gives an empty reason.
    return {};
}

QString reasonFor(int systemError, QFileDevice::FileError error, const QString& systemText)
{
    // Disk full is tested first, so a ResourceError counts as disk full whatever errno says.
    if (error == QFileDevice::ResourceError || systemError == ENOSPC || systemError == EDQUOT)
        return reason(Fault::DiskFull);
    if (systemError == EROFS || systemError == EACCES || systemError == EPERM)
        return reason(Fault::ReadOnly);
    // The device's own text is preferred. Either way the result reads "It cannot be written:
    // <text>."
    const QString text = systemText.isEmpty() ? QString::fromLocal8Bit(std::strerror(systemError)) : systemText;
    return u"It cannot be written: "_s + text + u'.';
}

} // namespace FileFaults
