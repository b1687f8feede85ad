// The single-instance lock, built on flock(2) over a lock file that is never closed.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace imagesaver::platform {

std::string InstanceLockPath(std::string_view name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::string(runtime) + "/" + std::string(name) + ".lock";
  std::error_code error;
  std::string temp = std::filesystem::temp_directory_path(error).string();
  if (error || temp.empty()) temp = "/tmp";
  return temp + "/" + std::string(name) + "-" + std::to_string(getuid()) + ".lock";
}

bool AcquireInstanceLock(std::string_view name) {
  const std::string path = InstanceLockPath(name);
  // O_CLOEXEC: programs the saver starts must not inherit the lock.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // absorbed: no lock file can be made; run rather than refuse
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int reason = errno;
    close(fd);
    return reason != EWOULDBLOCK;
  }
  // The descriptor stays open, and with it the lock, until the process ends.
  return true;
}

}  // namespace imagesaver::platform
