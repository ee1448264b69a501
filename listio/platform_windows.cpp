// Windows binding of the platform seam. The standard streams are used
// through their handles, byte for byte: the C runtime's text mode would turn
// CR LF into CR CR LF on output and stop at a Ctrl-Z on input.
#include "platform_windows.h"

#include <float.h>

#include <cstdlib>
#include <cstring>

#include "fp_x86.h"

namespace lio {

namespace {

// Ends this process, and nothing of it runs on: no exit handler of the C
// run-time, no notice to the libraries it loaded.
void terminate_this_process(int code) {
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
}

}  // namespace

const SystemCalls kSystemCalls = {ReadFile,       WriteFile,
                                  GetConsoleMode, FlushConsoleInputBuffer,
                                  std::exit,      terminate_this_process};
SystemCalls g_system_calls = kSystemCalls;

WriteStatus classify_write_error(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return WriteStatus::kDeviceFull;
    case ERROR_ACCESS_DENIED:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return WriteStatus::kAccessRefused;
    default:
      // A closed pipe (ERROR_BROKEN_PIPE, ERROR_NO_DATA), a handle that is
      // not there: the program outlives the stream.
      return WriteStatus::kOtherFailure;
  }
}

// Reads once. A console in line input mode gives one typed line with the CR
// LF of its Enter, and a Ctrl-Z typed at the start of a line as it is, which
// the statements take as the end of the input (a console that gives nothing
// for it ends the input as well). A typed line that does not fit fills the
// buffer without its line end; the program ends on it (or a statement that
// hands the fault to the program loses the line whole), so the rest of it
// and the lines typed ahead are discarded, for no other reader to get them.
int read_input(char* buffer, int capacity, bool console) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD got = 0;
  if (!g_system_calls.read_file(input, buffer, static_cast<DWORD>(capacity),
                                &got, nullptr)) {
    DWORD error = GetLastError();
    // The writing end of a pipe was closed: the end of the input.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    return kReadFailed;
  }
  if (console && got == static_cast<DWORD>(capacity) &&
      buffer[got - 1] != '\n') {
    g_system_calls.flush_console_input_buffer(input);
  }
  return static_cast<int>(got);
}

namespace {

WriteStatus write_handle(HANDLE handle, const char* bytes, size_t count) {
  while (count > 0) {
    DWORD chunk = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
    DWORD put = 0;
    if (!g_system_calls.write_file(handle, bytes, chunk, &put, nullptr)) {
      return classify_write_error(GetLastError());
    }
    if (put == 0) return WriteStatus::kDeviceFull;
    bytes += put;
    count -= put;
  }
  return WriteStatus::kOk;
}

}  // namespace

WriteStatus write_output(const char* bytes, size_t count) {
  return write_handle(GetStdHandle(STD_OUTPUT_HANDLE), bytes, count);
}

void write_error(const char* bytes, size_t count) {
  write_handle(GetStdHandle(STD_ERROR_HANDLE), bytes, count);
}

namespace {

bool is_console(DWORD which) {
  DWORD mode = 0;
  return g_system_calls.get_console_mode(GetStdHandle(which), &mode) != 0;
}

// Status codes an SSE instruction raises when it meets more than one
// condition, or when the system reports a fault it cannot name singly.
constexpr DWORD kFloatMultipleFaults = 0xC00002B4;
constexpr DWORD kFloatMultipleTraps = 0xC00002B5;

bool is_float_fault(DWORD code) {
  switch (code) {
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_STACK_CHECK:
    case kFloatMultipleFaults:
    case kFloatMultipleTraps:
      return true;
    default:
      return false;
  }
}

// The faults the saved floating-point state shows: the flags of the unit
// that trapped, unmasked.
unsigned saved_faults(const CONTEXT& context) {
#ifdef _WIN64
  return x86::trapped_faults(
      {context.FltSave.StatusWord, context.FltSave.ControlWord, context.MxCsr});
#else
  // MXCSR is in the extended registers, where FXSAVE puts it, when the
  // system saved them.
  DWORD csr = 0;
  if ((context.ContextFlags & CONTEXT_EXTENDED_REGISTERS) ==
      CONTEXT_EXTENDED_REGISTERS) {
    std::memcpy(&csr, context.ExtendedRegisters + 24, sizeof csr);
  }
  return x86::trapped_faults(
      {context.FloatSave.StatusWord, context.FloatSave.ControlWord, csr});
#endif
}

// The condition the exception's own code names, where the saved state shows
// none.
lio_fp_condition condition_of_code(DWORD code) {
  switch (code) {
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      return LIO_FP_DIVIDE_BY_ZERO;
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_INT_OVERFLOW:
      return LIO_FP_OVERFLOW;
    default:
      return LIO_FP_INVALID;
  }
}

LONG WINAPI on_exception(EXCEPTION_POINTERS* info) {
  DWORD code = info->ExceptionRecord->ExceptionCode;
  bool integer =
      code == EXCEPTION_INT_DIVIDE_BY_ZERO || code == EXCEPTION_INT_OVERFLOW;
  if (!integer && !is_float_fault(code)) return EXCEPTION_CONTINUE_SEARCH;
  unsigned raised = integer ? 0 : saved_faults(*info->ContextRecord);
  if (raised == 0 &&
      (code == kFloatMultipleFaults || code == kFloatMultipleTraps)) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  // An x87 fault is still pending in the unit; the report's own code and
  // the C runtime would take it again at their first waiting x87 instruction.
  x86::x87_clear();
  lio_fp_condition condition =
      raised != 0 ? first_fault(raised) : condition_of_code(code);
  // The report and the end step run with the exceptions masked again.
  unsigned int current = 0;
  _controlfp_s(&current, _EM_INVALID | _EM_ZERODIVIDE | _EM_OVERFLOW,
               _EM_INVALID | _EM_ZERODIVIDE | _EM_OVERFLOW);
  fp_clear_flags();
  // Ends the process from inside the handler, at once: the C run-time's exit
  // would run its handlers here, after a fault that may have struck while
  // the run-time held a lock.
  lio_fp_fault(condition);
}

}  // namespace

bool stdin_is_console() { return is_console(STD_INPUT_HANDLE); }
bool stdout_is_console() { return is_console(STD_OUTPUT_HANDLE); }

// A write to a pipe whose reader has gone fails with an error code, never
// with a signal: nothing to set up.
void ignore_broken_pipes() {}

void fp_set_double_precision() { x86::x87_set_double_precision(); }

bool fp_enable_traps() {
  // A flag already up would fault at the next instruction once unmasked.
  fp_clear_flags();
  unsigned int current = 0;
  if (_controlfp_s(&current, 0, _EM_INVALID | _EM_ZERODIVIDE | _EM_OVERFLOW) !=
      0) {
    return false;
  }
  // On x64 the call sets the SSE unit only; the x87 unit (long double
  // arithmetic) has its own control word.
  x86::x87_unmask_faults();
  return true;
}

void fp_install_fault_handler() {
  AddVectoredExceptionHandler(1, on_exception);
}

void fp_clear_flags() {
#ifdef __SSE__
  unsigned csr = x86::mxcsr() & ~0x3Fu;
  __asm__ volatile("ldmxcsr %0" : : "m"(csr));
#endif
  x86::x87_clear();
}

unsigned fp_raised_faults() { return x86::raised_faults(); }

}  // namespace lio
