// What the seam does with its table of system calls the same way on every
// platform: replacing and restoring the calls, and the process's endings,
// which go through it so that a test sees them without ending itself.
#ifdef _WIN32
#include "platform_windows.h"
#else
#include "platform_posix.h"
#endif

namespace lio {

void install_system_calls(const SystemCalls& calls) { g_system_calls = calls; }
void restore_system_calls() { g_system_calls = kSystemCalls; }

void exit_process(int code) {
  g_system_calls.exit(code);
  __builtin_unreachable();
}

void end_process_at_once(int code) {
  g_system_calls.exit_at_once(code);
  __builtin_unreachable();
}

}  // namespace lio
