// The memory-bound streams on Windows: the Win32 calls beneath the Windows
// platform's own functions are replaced, so that statements run through the
// same reads, writes and loops as a program. The replaced console behaves as
// a Windows console does: a typed line comes with CR LF.
#include "fake_run.h"
#include "fake_streams.h"
#include "platform_windows.h"

namespace lio::testing {
namespace {

using detail::g_fake;

// The Win32 error a system fails with where POSIX gives `error`.
DWORD windows_error(int error) {
  switch (error) {
    case ENOSPC:
      return ERROR_DISK_FULL;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case EPIPE:
      return ERROR_NO_DATA;
    default:
      return ERROR_GEN_FAILURE;
  }
}

bool apply_fault(const std::vector<Fault>& faults, size_t index, DWORD& limit) {
  if (index >= faults.size()) return false;
  const Fault& f = faults[index];
  if (f.error != 0) {
    SetLastError(windows_error(f.error));
    return true;
  }
  if (static_cast<DWORD>(f.take) < limit) limit = static_cast<DWORD>(f.take);
  return false;
}

BOOL WINAPI fake_read_file(HANDLE handle, LPVOID buffer, DWORD capacity,
                           LPDWORD got, LPOVERLAPPED) {
  *got = 0;
  if (handle != GetStdHandle(STD_INPUT_HANDLE)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  g_fake.run->out_at_read.push_back(g_fake.run->out);
  if (apply_fault(g_fake.setup->read_faults, g_fake.read_calls++, capacity)) {
    return FALSE;
  }
  if (g_fake.input.at_end()) {
    if (!g_fake.setup->read_fails) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *got = static_cast<DWORD>(g_fake.input.read(buffer, capacity));
  return TRUE;
}

BOOL WINAPI fake_write_file(HANDLE handle, LPCVOID bytes, DWORD count,
                            LPDWORD put, LPOVERLAPPED) {
  const char* data = static_cast<const char*>(bytes);
  *put = 0;
  if (handle == GetStdHandle(STD_ERROR_HANDLE)) {
    g_fake.run->err.append(data, count);
    *put = count;
    return TRUE;
  }
  if (handle != GetStdHandle(STD_OUTPUT_HANDLE)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  g_fake.run->write_calls.emplace_back(data, count);
  if (apply_fault(g_fake.setup->write_faults, g_fake.write_calls++, count)) {
    return FALSE;
  }
  g_fake.run->out.append(data, count);
  *put = count;
  return TRUE;
}

BOOL WINAPI fake_get_console_mode(HANDLE handle, LPDWORD mode) {
  *mode = 0;
  bool console = handle == GetStdHandle(STD_INPUT_HANDLE)
                     ? g_fake.setup->input_is_console
                     : g_fake.setup->output_is_console;
  if (!console) SetLastError(ERROR_INVALID_HANDLE);
  return console ? TRUE : FALSE;
}

BOOL WINAPI fake_flush_console_input_buffer(HANDLE) {
  detail::discard_pending_input();
  return TRUE;
}

}  // namespace

const SystemCalls detail::kFakeCalls = {
    fake_read_file,           fake_write_file,
    fake_get_console_mode,    fake_flush_console_input_buffer,
    detail::exit_by_throwing, detail::exit_at_once_by_throwing};

// A console ends each typed line with CR LF.
std::vector<std::string> detail::stream_input(const FakeSetup& setup) {
  if (!setup.input_is_console) return setup.input;
  std::vector<std::string> chunks;
  for (const std::string& chunk : setup.input) {
    std::string c;
    for (char b : chunk) {
      if (b == '\n' && (c.empty() || c.back() != '\r')) c += '\r';
      c += b;
    }
    chunks.push_back(c);
  }
  return chunks;
}

}  // namespace lio::testing
