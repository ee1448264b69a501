// The POSIX binding's own part of the platform seam: the system calls its
// streams and endings are built on, in the override table of the seam's one
// shape, and its write loop.
#ifndef LISTIO_PLATFORM_POSIX_H
#define LISTIO_PLATFORM_POSIX_H

#include <poll.h>
#include <sys/types.h>
#include <termios.h>

#include "platform.h"

namespace lio {

struct SystemCalls {
  ssize_t (*read)(int fd, void* buffer, size_t count);
  ssize_t (*write)(int fd, const void* bytes, size_t count);
  int (*poll)(pollfd* fds, nfds_t count, int timeout);
  int (*tcgetattr)(int fd, termios* settings);
  int (*tcflush)(int fd, int queue);
  int (*get_status_flags)(int fd);  // fcntl(fd, F_GETFL)
  void (*exit)(int code);           // the C library's exit
  void (*exit_at_once)(int code);   // _exit
};

// The calls in use: the system's own unless a test installed others. A
// replacement reports its failure through errno, as the system does.
extern SystemCalls g_system_calls;
extern const SystemCalls kSystemCalls;

// Writes all of `bytes` to `fd`, going on after partial transfers.
WriteStatus write_all(int fd, const char* bytes, size_t count);

}  // namespace lio

#endif
