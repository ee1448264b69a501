// What running a built program needs on every system: where the programs
// are, and failing a test step loudly with the system's own reason.
#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

#include <chrono>
#include <stdexcept>
#include <thread>

#include "process.h"

#ifndef LISTIO_PROGRAM_DIR
#error "LISTIO_PROGRAM_DIR must name the directory of the built programs"
#endif

namespace lio::testing {

void detail::check(bool ok, const char* what) {
  if (ok) return;
#ifdef _WIN32
  std::string reason = "error " + std::to_string(GetLastError());
#else
  std::string reason = std::strerror(errno);
#endif
  throw std::runtime_error(std::string(what) + ": " + reason);
}

void detail::feed_input(const ProcessOptions& options,
                        const std::function<bool(const std::string&)>& write) {
  for (size_t i = 0; i < options.input.size(); ++i) {
    if (i > 0 && options.chunk_delay_ms > 0) {
      std::this_thread::sleep_for(
          std::chrono::milliseconds(options.chunk_delay_ms));
    }
    if (!write(options.input[i])) return;
  }
}

std::string program_path(const std::string& name) {
#ifdef _WIN32
  // The build directory as the emulated system sees it: the root of the
  // build machine is drive Z:.
  std::string dir = LISTIO_PROGRAM_DIR;
  if (!dir.empty() && dir[0] == '/') dir = "Z:" + dir;
  return dir + "/" + name + ".exe";
#else
  return std::string(LISTIO_PROGRAM_DIR) + "/" + name;
#endif
}

}  // namespace lio::testing
