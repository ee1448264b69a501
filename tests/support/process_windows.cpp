// Runs a built program as a user would on Windows: its standard streams on
// anonymous pipes, a closed or read-only handle, or a pipe nobody reads.
// There is no terminal to run it on here.
#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "process.h"

namespace lio::testing {
namespace {

using detail::check;

// A pipe whose `inherited` end the child gets.
struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
};

Pipe make_pipe(bool child_reads) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  Pipe p;
  check(CreatePipe(&p.read, &p.write, &inherit, 0) != 0, "CreatePipe");
  // Only the child's end is inherited.
  SetHandleInformation(child_reads ? p.write : p.read, HANDLE_FLAG_INHERIT, 0);
  return p;
}

void close(HANDLE& h) {
  if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  h = nullptr;
}

void drain(HANDLE h, std::string* into) {
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    into->append(buffer, got);
  }
}

std::string quoted(const std::string& word) {
  std::string q = "\"";
  for (char c : word) {
    if (c == '"') q += '\\';
    q += c;
  }
  return q + "\"";
}

}  // namespace

ProcessResult run_process(const std::string& path,
                          const ProcessOptions& options) {
  Pipe in = make_pipe(true);
  Pipe out = make_pipe(false);
  Pipe err = make_pipe(false);
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE child_out = out.write;
  HANDLE read_only = nullptr;
  switch (options.output) {
    case Output::kPipe:
      break;
    case Output::kBrokenPipe:
      close(out.read);
      break;
    case Output::kClosed:
      child_out = nullptr;
      break;
    case Output::kReadOnly:
      read_only = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ, &inherit,
                              OPEN_EXISTING, 0, nullptr);
      check(read_only != INVALID_HANDLE_VALUE, "CreateFile NUL");
      child_out = read_only;
      break;
    case Output::kDevFull:
    case Output::kFile:
    case Output::kSlowTerminal:
      throw std::runtime_error("output not made on this system");
  }

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = options.stdin_closed ? nullptr : in.read;
  startup.hStdOutput = child_out;
  startup.hStdError = err.write;

  std::string command = quoted(path);
  for (const auto& a : options.args) command += " " + quoted(a);
  // The child inherits the environment with the extra entries set.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const auto& e : options.env) {
    std::string name = e.substr(0, e.find('='));
    char old[4096];
    DWORD n = GetEnvironmentVariableA(name.c_str(), old, sizeof old);
    saved.push_back({name, n > 0 && n < sizeof old ? std::string(old, n) : ""});
    SetEnvironmentVariableA(name.c_str(), e.substr(name.size() + 1).c_str());
  }
  PROCESS_INFORMATION child = {};
  BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE,
                                0, nullptr, nullptr, &startup, &child);
  for (const auto& [name, value] : saved) {
    SetEnvironmentVariableA(name.c_str(),
                            value.empty() ? nullptr : value.c_str());
  }
  close(in.read);
  close(out.write);
  close(err.write);
  close(read_only);
  check(started != 0, "CreateProcess");

  std::thread writer([&] {
    detail::feed_input(options, [&](const std::string& chunk) {
      DWORD put = 0;
      return WriteFile(in.write, chunk.data(), static_cast<DWORD>(chunk.size()),
                       &put, nullptr) != 0;
    });
    if (!options.stdin_held_open) close(in.write);
  });
  ProcessResult result;
  // A program still running when its time is up is ended, which closes its
  // ends of the pipes and so ends the drains.
  std::thread watchdog([&] {
    if (WaitForSingleObject(child.hProcess,
                            static_cast<DWORD>(options.timeout_ms)) ==
        WAIT_TIMEOUT) {
      result.timed_out = true;
      TerminateProcess(child.hProcess, 1);
    }
  });
  std::thread err_reader([&] { drain(err.read, &result.err); });
  if (out.read != nullptr) drain(out.read, &result.out);
  err_reader.join();
  writer.join();
  watchdog.join();
  close(out.read);
  close(err.read);
  close(in.write);
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  result.exit_code = static_cast<int>(code);
  CloseHandle(child.hProcess);
  CloseHandle(child.hThread);
  return result;
}

ProcessResult run_on_terminal(const std::string&, const std::string&) {
  throw std::runtime_error("no terminal to run on under this system");
}

}  // namespace lio::testing
