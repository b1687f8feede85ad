// The single-instance lock: a named lock held until the process ends, released by the operating system
// when the process dies, so a crashed saver never blocks the next start.
#pragma once

#include <string>
#include <string_view>

namespace imagesaver::platform {

// The lock file of a name: $XDG_RUNTIME_DIR/<name>.lock, else <temp folder>/<name>-<uid>.lock.
std::string InstanceLockPath(std::string_view name);

// Takes the named lock for the rest of the process's life. False when another process holds it.
// A lock file that cannot be made at all does not stop the program: it then runs unguarded.
bool AcquireInstanceLock(std::string_view name);

}  // namespace imagesaver::platform
