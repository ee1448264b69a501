// The system calls the POSIX streams are built on, open to replacement so that
// tests can make them fail, stall or take part of a transfer beneath the
// streams' own retry loops. The programs never install a table: the hook is
// zero-initialised and costs them nothing at start-up.
#ifndef LISTIO_SYSTEM_CALLS_H
#define LISTIO_SYSTEM_CALLS_H

#include <poll.h>
#include <sys/types.h>
#include <termios.h>

namespace lio {

struct SystemCalls {
  ssize_t (*read)(int fd, void* buffer, size_t count);
  ssize_t (*write)(int fd, const void* bytes, size_t count);
  int (*poll)(pollfd* fds, nfds_t count, int timeout);
  int (*tcgetattr)(int fd, termios* settings);
  int (*tcflush)(int fd, int queue);
  int (*get_status_flags)(int fd);  // fcntl(fd, F_GETFL)
};

// Calls made instead of the operating system's; null (the programs' case)
// for the operating system's own.
extern const SystemCalls* g_system_call_hooks;

}  // namespace lio

#endif
