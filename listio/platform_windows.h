// The Win32 calls behind the Windows binding of the platform seam, in a
// table that tests replace to create what a test machine cannot: a typed
// Ctrl-Z, a full disk, a locked file, a write that moves part of a record.
#ifndef LISTIO_PLATFORM_WINDOWS_H
#define LISTIO_PLATFORM_WINDOWS_H

#include <windows.h>

#include "platform.h"

namespace lio {

struct WindowsCalls {
  BOOL(WINAPI* read_file)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
  BOOL(WINAPI* write_file)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
  BOOL(WINAPI* get_console_mode)(HANDLE, LPDWORD);
  BOOL(WINAPI* flush_console_input_buffer)(HANDLE);
};

// The calls in use: the system's own unless a test installed others. A
// replacement reports its failure through SetLastError, as the system does.
extern WindowsCalls g_windows_calls;
extern const WindowsCalls kSystemWindowsCalls;

extern const Streams kWindowsStreams;

// Maps the error of a failed write to what the statements make of it.
WriteStatus classify_write_error(DWORD error);

}  // namespace lio

#endif
