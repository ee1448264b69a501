// The Windows binding's own part of the platform seam: the Win32 calls its
// streams and endings are built on, in the override table of the seam's one
// shape, so that tests create what a test machine cannot (a typed Ctrl-Z, a
// full disk, a locked file, a write that moves part of a record).
#ifndef LISTIO_PLATFORM_WINDOWS_H
#define LISTIO_PLATFORM_WINDOWS_H

#include <windows.h>

#include "platform.h"

namespace lio {

struct SystemCalls {
  BOOL(WINAPI* read_file)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
  BOOL(WINAPI* write_file)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
  BOOL(WINAPI* get_console_mode)(HANDLE, LPDWORD);
  BOOL(WINAPI* flush_console_input_buffer)(HANDLE);
  void (*exit)(int code);          // the C run-time's exit
  void (*exit_at_once)(int code);  // TerminateProcess of this process
};

// The calls in use: the system's own unless a test installed others. A
// replacement reports its failure through SetLastError, as the system does.
extern SystemCalls g_system_calls;
extern const SystemCalls kSystemCalls;

// Maps the error of a failed write to what the statements make of it.
WriteStatus classify_write_error(DWORD error);

}  // namespace lio

#endif
