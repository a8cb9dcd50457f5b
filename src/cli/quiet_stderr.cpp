/*
 * Points stderr at /dev/null while a QuietStderr lives and restores it on destruction; saved_
 * holds a close-on-exec copy of the original, -1 meaning nothing to restore.
 */
#include "cli/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace qm::cli {

QuietStderr::QuietStderr() {
  // Flushed first so buffered output still reaches the real stderr.
  std::fflush(stderr);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;  // then the chatter shows; nothing else is lost
  saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_ >= 0 && ::dup2(null, STDERR_FILENO) < 0) {
    ::close(saved_);
    saved_ = -1;
  }
  ::close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}

}  // namespace qm::cli
