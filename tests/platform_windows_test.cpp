// The Windows streams, with the system calls replaced: what a console or a
// failing device gives cannot be made to happen under test otherwise.
#include "platform_windows.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "console.h"
#include "gtest/gtest.h"
#include "listio.h"

namespace {

// What the replaced calls give and take.
struct Script {
  std::deque<std::string> reads;    // each ReadFile's bytes; then end of input
  DWORD read_error = 0;             // when set, ReadFile fails with it
  std::vector<DWORD> write_limits;  // bytes each WriteFile takes; then all
  DWORD write_error = 0;  // when set, WriteFile fails with it once the
                          // limits are used up
  std::string written;
  bool console = false;
  int flushes = 0;
};

Script g_script;

BOOL WINAPI fake_read(HANDLE, LPVOID buffer, DWORD capacity, LPDWORD got,
                      LPOVERLAPPED) {
  *got = 0;
  if (g_script.read_error != 0) {
    SetLastError(g_script.read_error);
    return FALSE;
  }
  if (g_script.reads.empty()) return TRUE;
  std::string chunk = g_script.reads.front();
  g_script.reads.pop_front();
  if (chunk.size() > capacity) chunk.resize(capacity);
  chunk.copy(static_cast<char*>(buffer), chunk.size());
  *got = static_cast<DWORD>(chunk.size());
  return TRUE;
}

BOOL WINAPI fake_write(HANDLE, LPCVOID bytes, DWORD count, LPDWORD put,
                       LPOVERLAPPED) {
  *put = 0;
  if (!g_script.write_limits.empty()) {
    DWORD n = std::min(count, g_script.write_limits.front());
    g_script.write_limits.erase(g_script.write_limits.begin());
    g_script.written.append(static_cast<const char*>(bytes), n);
    *put = n;
    return TRUE;
  }
  if (g_script.write_error != 0) {
    SetLastError(g_script.write_error);
    return FALSE;
  }
  g_script.written.append(static_cast<const char*>(bytes), count);
  *put = count;
  return TRUE;
}

BOOL WINAPI fake_console_mode(HANDLE, LPDWORD mode) {
  *mode = 0;
  return g_script.console ? TRUE : FALSE;
}

BOOL WINAPI fake_flush(HANDLE) {
  ++g_script.flushes;
  return TRUE;
}

struct ExitRequest {
  int code;
};
void throw_exit(int code) { throw ExitRequest{code}; }

class WindowsStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    g_script = Script{};
    lio::g_system_calls = {fake_read,  fake_write, fake_console_mode,
                           fake_flush, throw_exit, throw_exit};
  }
  void TearDown() override { lio::restore_system_calls(); }
};

TEST_F(WindowsStreams, ConsoleReadGivesTheTypedLineAsItIs) {
  g_script.console = true;
  g_script.reads = {"12 3\r\n", std::string("\x1a\r\n", 3)};
  EXPECT_TRUE(lio::stdin_is_console());
  char buffer[132];
  int n = lio::read_input(buffer, sizeof buffer, true);
  // No line end is rewritten: the console gives CR LF itself.
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), "12 3\r\n");
  n = lio::read_input(buffer, sizeof buffer, true);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), "\x1a\r\n");
}

// An input statement on the console through the Windows streams, the
// process exit made an exception; returns the exit code, 0 when none.
int read_console(std::deque<std::string> reads, int32_t* values, int count) {
  g_script.console = true;
  g_script.reads = std::move(reads);
  lio::console_reset(true, true);
  int code = 0;
  try {
    lio_read_begin();
    for (int i = 0; i < count; ++i) lio_read_int4(&values[i]);
    lio_read_end();
  } catch (const ExitRequest& request) {
    code = request.code;
  }
  return code;
}

TEST_F(WindowsStreams, CtrlZAtTheStartOfATypedLineEndsTheInput) {
  int32_t v[2] = {};
  // However the console hands the key over: as the byte with the line end,
  // or as a read of nothing.
  for (const std::string& ctrl_z :
       {std::string("\x1a\r\n", 3), std::string()}) {
    EXPECT_EQ(read_console({"5\r\n", ctrl_z}, v, 2), 1);
    EXPECT_EQ(v[0], 5);
    EXPECT_NE(g_script.written.find("F6501"), std::string::npos)
        << g_script.written;
    g_script.written.clear();
  }
}

TEST_F(WindowsStreams, OverlongTypedLineDiscardsWhatWasTypedAhead) {
  int32_t v = 0;
  EXPECT_EQ(read_console({std::string(131, '7') + "\r\n"}, &v, 1), 1);
  EXPECT_NE(g_script.written.find("F6407"), std::string::npos);
  EXPECT_EQ(g_script.flushes, 1);
}

TEST_F(WindowsStreams, RedirectedReadEndsAtABrokenPipeAndFailsOtherwise) {
  char buffer[132];
  g_script.read_error = ERROR_BROKEN_PIPE;
  EXPECT_EQ(lio::read_input(buffer, sizeof buffer, false), 0);
  g_script.read_error = ERROR_INVALID_HANDLE;
  EXPECT_EQ(lio::read_input(buffer, sizeof buffer, false), lio::kReadFailed);
}

TEST_F(WindowsStreams, PartialWritesAreCarriedOnFromWhereTheyStopped) {
  g_script.write_limits = {3, 1, 0};
  const std::string record = "abcdefghij\r\n";
  EXPECT_EQ(lio::write_output(record.data(), record.size()),
            lio::WriteStatus::kDeviceFull);  // a write that moved nothing
  EXPECT_EQ(g_script.written, "abcd");
  g_script = Script{};
  g_script.write_limits = {3, 1, 5};
  EXPECT_EQ(lio::write_output(record.data(), record.size()),
            lio::WriteStatus::kOk);
  EXPECT_EQ(g_script.written, record);
}

TEST_F(WindowsStreams, WriteErrorsMapAsOnOtherSystems) {
  struct Case {
    DWORD error;
    lio::WriteStatus status;
  };
  const Case cases[] = {
      {ERROR_DISK_FULL, lio::WriteStatus::kDeviceFull},
      {ERROR_HANDLE_DISK_FULL, lio::WriteStatus::kDeviceFull},
      {ERROR_ACCESS_DENIED, lio::WriteStatus::kAccessRefused},
      {ERROR_LOCK_VIOLATION, lio::WriteStatus::kAccessRefused},
      {ERROR_BROKEN_PIPE, lio::WriteStatus::kOtherFailure},
      {ERROR_NO_DATA, lio::WriteStatus::kOtherFailure},
      {ERROR_INVALID_HANDLE, lio::WriteStatus::kOtherFailure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    g_script = Script{};
    g_script.write_limits = {2};  // after part of the record
    g_script.write_error = c.error;
    EXPECT_EQ(lio::write_output("abcdef", 6), c.status);
    EXPECT_EQ(g_script.written, "ab");
  }
}

}  // namespace
