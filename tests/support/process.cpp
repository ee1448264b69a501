#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace lio::testing {
namespace {

using detail::check;

// The words of the command that runs a program built for another machine
// (an emulator and its options), empty for a native build.
const std::vector<std::string>& emulator() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> w;
#ifdef LISTIO_TEST_EMULATOR
    std::string line = LISTIO_TEST_EMULATOR;
    for (size_t at = 0; at < line.size();) {
      size_t end = line.find(' ', at);
      if (end == std::string::npos) end = line.size();
      if (end > at) w.push_back(line.substr(at, end - at));
      at = end + 1;
    }
#endif
    return w;
  }();
  return words;
}

bool is_built_program(const std::string& word) {
  return word.starts_with(LISTIO_PROGRAM_DIR) || word == LISTIO_PROBE;
}

// The command line; its first word is the file to execute. A built program
// is started through the emulator, also when it is an argument of a command
// that starts it (timeout).
std::vector<char*> make_argv(const std::string& path,
                             const std::vector<std::string>& args) {
  std::vector<char*> argv;
  bool emulated = false;
  auto add = [&](const std::string& word) {
    if (!emulated && is_built_program(word)) {
      emulated = true;
      for (const auto& w : emulator()) {
        argv.push_back(const_cast<char*>(w.c_str()));
      }
    }
    argv.push_back(const_cast<char*>(word.c_str()));
  };
  add(path);
  for (const auto& a : args) add(a);
  argv.push_back(nullptr);
  return argv;
}

// How a run's output is read.
struct Drain {
  int timeout_ms = 20000;  // no output and no end for this long: a hang
  int start_delay_ms = 0;  // nothing is read before this
  size_t piece = 4096;     // bytes taken per read
  int pause_us = 0;        // between reads
};

// Reads every fd in `fds` into the matching string until all reach end of
// file (or, for a terminal master, report an error once the slave is gone).
// False when nothing happened for the timeout.
bool drain(std::vector<std::pair<int, std::string*>> fds,
           const Drain& how = {}) {
  if (how.start_delay_ms > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(how.start_delay_ms));
  }
  while (!fds.empty()) {
    std::vector<pollfd> polls;
    for (auto& [fd, _] : fds) polls.push_back({fd, POLLIN, 0});
    int ready = poll(polls.data(), polls.size(), how.timeout_ms);
    if (ready == 0) {
      for (auto& [fd, _] : fds) close(fd);
      return false;
    }
    check(ready > 0 || errno == EINTR, "poll");
    for (size_t i = polls.size(); i-- > 0;) {
      if (polls[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n =
          read(fds[i].first, buffer, std::min(how.piece, sizeof buffer));
      if (n > 0) {
        fds[i].second->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].first);
        fds.erase(fds.begin() + static_cast<long>(i));
      }
    }
    if (how.pause_us > 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(how.pause_us));
    }
  }
  return true;
}

// A pseudo-terminal master, and the name of its slave.
int open_terminal(std::string& slave_name) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  check(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0,
        "posix_openpt");
  slave_name = ptsname(master);
  return master;
}

// The terminal settings of the runs: no echo and no output processing, so
// that the bytes read back are exactly those the program wrote.
void exact_bytes(termios& t) {
  t.c_lflag |= ICANON;
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_cc[VSUSP] = _POSIX_VDISABLE;  // Ctrl-Z is a byte, not a stop
}

void set_up_terminal(int slave) {
  termios t;
  tcgetattr(slave, &t);
  exact_bytes(t);
  tcsetattr(slave, TCSANOW, &t);
}

// Forks a child in a session of its own whose controlling terminal is the
// slave `slave_name`, set as `adjust` says, on its standard input and
// output, with `err` as its standard error (the terminal too when -1).
// Returns the child's id in the parent and 0 in the child, which goes on to
// run the program.
pid_t fork_on_terminal(const std::string& slave_name, int err,
                       const std::function<void(termios&)>& adjust) {
  pid_t pid = fork();
  check(pid >= 0, "fork");
  if (pid != 0) return pid;
  setsid();
  int slave = open(slave_name.c_str(), O_RDWR);  // the controlling terminal
  termios t;
  tcgetattr(slave, &t);
  adjust(t);
  tcsetattr(slave, TCSANOW, &t);
  dup2(slave, 0);
  dup2(slave, 1);
  dup2(err < 0 ? slave : err, 2);
  close(slave);
  return 0;
}

// What a running program is doing, from /proc: whether it is asleep in a
// read() of standard input, and how often it has gone to sleep so far.
struct Activity {
  bool reading_input = false;
  long sleeps = 0;  // voluntary context switches
};

Activity activity_of(pid_t pid) {
  Activity a;
  std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
  std::string number, first_argument;
  call >> number >> first_argument;
  a.reading_input =
      number == std::to_string(SYS_read) && first_argument == "0x0";
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("voluntary_ctxt_switches:")) {
      a.sleeps = std::stol(line.substr(line.find(':') + 1));
    }
  }
  return a;
}

void wait_for(pid_t pid, ProcessResult& result) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) check(errno == EINTR, "waitpid");
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

}  // namespace

ProcessResult run_process(const std::string& path,
                          const ProcessOptions& options) {
  signal(SIGPIPE, SIG_IGN);  // the program may end before reading its input
  int in[2], out[2], err[2];
  check(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 &&
            pipe2(err, O_CLOEXEC) == 0,
        "pipe");
  if (options.output == Output::kBrokenPipe) {
    close(out[0]);
    out[0] = -1;
  }
  std::string slave_name;
  if (options.output == Output::kSlowTerminal) {
    close(out[0]);
    out[0] = open_terminal(slave_name);
  }
  std::string file_name;
  if (options.output == Output::kFile) {
    char name[] = "/tmp/listio_output_XXXXXX";
    int fd = mkstemp(name);
    check(fd >= 0, "mkstemp");
    close(fd);
    file_name = name;
  }
  auto argv = make_argv(path, options.args);
  pid_t pid = fork();
  check(pid >= 0, "fork");
  if (pid == 0) {
    for (const auto& e : options.env) putenv(const_cast<char*>(e.c_str()));
    if (options.stdin_closed) {
      close(0);
    } else if (options.stdin_path != nullptr) {
      dup2(open(options.stdin_path, O_RDONLY | O_CLOEXEC), 0);
    } else {
      dup2(in[0], 0);
      if (options.stdin_nonblocking) fcntl(0, F_SETFL, O_NONBLOCK);
    }
    switch (options.output) {
      case Output::kPipe:
      case Output::kBrokenPipe:
        dup2(out[1], 1);
        break;
      case Output::kDevFull:
        dup2(open("/dev/full", O_WRONLY | O_CLOEXEC), 1);
        break;
      case Output::kClosed:
        close(1);
        break;
      case Output::kReadOnly:
        dup2(open("/dev/null", O_RDONLY | O_CLOEXEC), 1);
        break;
      case Output::kFile:
        dup2(open(file_name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC), 1);
        break;
      case Output::kSlowTerminal: {
        int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        set_up_terminal(slave);
        fcntl(slave, F_SETFL, O_NONBLOCK);
        dup2(slave, 1);
        break;
      }
    }
    dup2(err[1], 2);
    if (options.file_size_limit > 0) {
      rlimit limit;
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = static_cast<rlim_t>(options.file_size_limit);
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int sig : options.blocked_signals) sigaddset(&blocked, sig);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    for (int sig : options.ignored_signals) signal(sig, SIG_IGN);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  std::thread writer([&] {
    detail::feed_input(options, [&](const std::string& chunk) {
      return write(in[1], chunk.data(), chunk.size()) >= 0;
    });
    if (!options.stdin_held_open) close(in[1]);
  });
  std::thread signaller([&] {
    if (options.send_signal == 0) return;
    std::this_thread::sleep_for(
        std::chrono::milliseconds(options.signal_delay_ms));
    kill(pid, options.send_signal);  // not yet reaped: still this process
  });
  ProcessResult result;
  std::vector<std::pair<int, std::string*>> fds = {{err[0], &result.err}};
  if (out[0] >= 0) fds.push_back({out[0], &result.out});
  Drain how;
  how.timeout_ms = options.timeout_ms;
  if (options.output == Output::kSlowTerminal) {
    // Let the program fill the terminal, then take its output in small
    // pieces, so that it keeps finding the terminal nearly full.
    how.start_delay_ms = 300;
    how.piece = 100;
    how.pause_us = 200;
  }
  if (!drain(fds, how)) {
    kill(pid, SIGKILL);
    result.timed_out = true;
  }
  signaller.join();
  writer.join();
  wait_for(pid, result);
  if (options.stdin_held_open) close(in[1]);
  if (!file_name.empty()) {
    FILE* f = fopen(file_name.c_str(), "rb");
    check(f != nullptr, "fopen");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
      result.out.append(buffer, n);
    fclose(f);
    unlink(file_name.c_str());
  }
  return result;
}

ProcessResult run_on_terminal(const std::string& path,
                              const std::string& typed) {
  return run_on_terminal(path, typed, TerminalOptions{});
}

ProcessResult run_on_terminal(const std::string& path, const std::string& typed,
                              const TerminalOptions& options) {
  std::string slave_name;
  int master = open_terminal(slave_name);
  int err[2], left[2];
  check(pipe2(err, O_CLOEXEC) == 0 && pipe2(left, O_CLOEXEC) == 0, "pipe");
  auto argv = make_argv(path, {});
  pid_t pid = fork_on_terminal(slave_name, err[1], [&](termios& t) {
    exact_bytes(t);
    if (!options.canonical) {
      t.c_lflag &= ~static_cast<tcflag_t>(ICANON);
      t.c_cc[VMIN] = 1;
      t.c_cc[VTIME] = 0;
    }
  });
  if (pid == 0) {
    if (!options.read_after) {
      execvp(argv[0], argv.data());
      _exit(127);
    }
    // The program runs as a child of this process, which then reads the
    // terminal as the shell that started the program would.
    pid_t program = fork();
    if (program == 0) {
      execvp(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    fcntl(0, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    ssize_t n;
    while ((n = read(0, buffer, sizeof buffer)) > 0) {
      if (write(left[1], buffer, static_cast<size_t>(n)) < 0) break;
    }
    if (WIFSIGNALED(status)) _exit(128 + WTERMSIG(status));
    _exit(WEXITSTATUS(status));
  }
  close(err[1]);
  close(left[1]);
  // Wait until the child has set the terminal up, so the typed keys are read
  // under its settings, then type them all: canonical mode hands them over a
  // line per read.
  for (int i = 0; i < 200; ++i) {
    termios t;
    if (tcgetattr(master, &t) == 0 && (t.c_lflag & ECHO) == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (options.key_delay_ms == 0) {
    check(write(master, typed.data(), typed.size()) ==
              static_cast<ssize_t>(typed.size()),
          "write to terminal");
  } else {
    for (char key : typed) {
      std::this_thread::sleep_for(
          std::chrono::milliseconds(options.key_delay_ms));
      check(write(master, &key, 1) == 1, "write to terminal");
    }
  }
  ProcessResult result;
  if (!drain({{master, &result.out},
              {err[0], &result.err},
              {left[0], &result.left}})) {
    kill(pid, SIGKILL);
    result.timed_out = true;
  }
  wait_for(pid, result);
  return result;
}

ProcessResult run_typing(
    const std::string& path,
    const std::function<bool(const std::string& screen, std::string& keys)>&
        next_keys) {
  std::string slave_name;
  int master = open_terminal(slave_name);
  // Held open here too, so that the terminal does not hang up before the
  // program has opened it or once it has ended.
  int held = open(slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  check(held >= 0, "open terminal");
  auto argv = make_argv(path, {});
  pid_t pid = fork_on_terminal(slave_name, -1, [](termios& t) {
    t.c_lflag |= ICANON | ECHO;
    // The program's bytes reach the screen as written; it writes CR LF.
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  });
  if (pid == 0) {
    execvp(argv[0], argv.data());
    _exit(127);
  }
  ProcessResult result;
  auto take = [&](int timeout_ms) {
    pollfd ready = {master, POLLIN, 0};
    char buffer[4096];
    while (poll(&ready, 1, timeout_ms) > 0) {
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) return;
      result.out.append(buffer, static_cast<size_t>(n));
      timeout_ms = 0;
    }
  };
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
  long typed_at = -1;  // its sleeps when the last keys were typed
  int status = 0;
  bool ended = false;
  while (true) {
    take(5);
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      result.timed_out = true;
      break;
    }
    // Asleep in read() again since the last keys were typed: everything it
    // wrote before is on the terminal.
    Activity now = activity_of(pid);
    if (!now.reading_input || now.sleeps <= typed_at) continue;
    take(0);
    std::string keys;
    if (!next_keys(result.out, keys)) break;
    typed_at = now.sleeps;
    check(write(master, keys.data(), keys.size()) ==
              static_cast<ssize_t>(keys.size()),
          "write to terminal");
  }
  if (!ended) {
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0) check(errno == EINTR, "waitpid");
  }
  take(0);
  close(held);
  close(master);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace lio::testing
