#pragma once

// Crash drills for the kill test: with VERSALUM_KILL_AT_WRITE="n" (or "n:folder") in the environment the
// program kills itself with SIGKILL just before its n-th file write (under that folder), as a power cut or
// kill -9 would stop it there. Without the variable nothing changes.
namespace KillDrill {
void installFromEnvironment();
// VERSALUM_QUIT_AFTER_START: end as soon as start-up has finished, so that a test knows it got through.
bool quitAfterStart();
} // namespace KillDrill
