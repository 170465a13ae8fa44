/*
 * Turns VERSALUM_KILL_AT_WRITE into a FileFaults write rule that counts matching writes and raises
 * SIGKILL at the chosen one. quitAfterStart only tests whether its variable is set.
 */
#include "app/KillDrill.h"

#include "base/FileFaults.h"

#include <QString>
#include <atomic>
#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace KillDrill {

void installFromEnvironment()
{
    const QString drill = qEnvironmentVariable("VERSALUM_KILL_AT_WRITE");
    if (drill.isEmpty())
        return;
    const qsizetype colon = drill.indexOf(u':');
    bool ok = false;
    // For example, "3:/data" gives at = 3 and folder = "/data". A value of "0" or non-numeric text
    // installs no rule.
    const int at = drill.left(colon < 0 ? drill.size() : colon).toInt(&ok);
    if (!ok || at < 1)
        return;
    const QString folder = colon < 0 ? QString() : drill.mid(colon + 1);
    auto count = std::make_shared<std::atomic<int>>(0);
    FileFaults::setWriteRule([=](const QString& path) {
        // An empty folder prefix matches every path, so every write counts.
        if (path.startsWith(folder) && ++*count == at)
            std::raise(SIGKILL);
        return FileFaults::Fault::None;
    });
}

bool quitAfterStart()
{
    return qEnvironmentVariableIsSet("VERSALUM_QUIT_AFTER_START");
}

} // namespace KillDrill
