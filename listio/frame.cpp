// The frame programs run in: start-up, run-time error reports, STOP and the
// end step.
#include <algorithm>
#include <cassert>
#include <cfenv>
#include <cstring>
#include <iterator>
#include <string_view>

#include "console.h"
#include "convert.h"
#include "listio.h"
#include "platform.h"

namespace lio {

Console g_console;

void console_setup(bool input_is_console, bool output_is_console) {
  g_console.output =
      &g_console.units[input_is_console && output_is_console ? 0 : 1];
  g_console.input_is_console = input_is_console;
}

void console_reset(bool input_is_console, bool output_is_console) {
  for (Unit& unit : g_console.units) unit = Unit{};
  g_console.end_step_done = false;
  reset_input_statement();
  console_setup(input_is_console, output_is_console);
}

namespace {

// The catalogue's rows, looked up only when a report is given.
struct Report {
  lio_report_id id;
  int32_t number;
  lio_kind kind;
  const char* text;
};

constexpr Report kReports[] = {
#define LIO_REPORT_ROW(name, number, kind, text) \
  {LIO_##name, number, kind, text},
    LIO_REPORTS(LIO_REPORT_ROW)
#undef LIO_REPORT_ROW
};

// A number serves one report of each kind at most, so no two rows share a
// value.
constexpr bool rows_distinct() {
  for (const Report& a : kReports) {
    for (const Report& b : kReports) {
      if (&a != &b && a.id == b.id) return false;
    }
  }
  return true;
}
static_assert(rows_distinct(), "two reports of one kind share a number");

Report report_of(lio_report_id id) {
  for (const Report& r : kReports) {
    if (r.id == id) return r;
  }
  return {id, static_cast<int32_t>(id), LIO_KIND_READ, "unknown error"};
}

// Gathers bytes in a buffer of N and hands them to `hand_over` whenever the
// buffer is full and at the end, so that what fits the buffer goes out in
// one write and nothing is ever cut.
template <size_t N>
class Gathered {
 public:
  explicit Gathered(void (*hand_over)(const char*, size_t))
      : hand_over_(hand_over) {}

  // A NUL-terminated text, measured here: a view made from it by the
  // library's own constructor would, unoptimised, need the C++ run-time.
  void add(const char* text) { add(std::string_view(text, std::strlen(text))); }

  void add(std::string_view bytes) {
    if (bytes.size() > N - length_) [[unlikely]] {
      return add_in_parts(bytes);
    }
    std::memcpy(data_ + length_, bytes.data(), bytes.size());
    length_ += bytes.size();
  }

  void flush() {
    if (length_ != 0) hand_over_(data_, length_);
    length_ = 0;
  }

 private:
  [[gnu::noinline]] void add_in_parts(std::string_view bytes) {
    while (bytes.size() > N - length_) {
      size_t part = N - length_;
      std::memcpy(data_ + length_, bytes.data(), part);
      length_ += part;
      bytes.remove_prefix(part);
      flush();
    }
    add(bytes);
  }

  void (*hand_over_)(const char*, size_t);
  char data_[N];
  size_t length_ = 0;
};

// The pieces of a report around its number, unit name and text.
constexpr std::string_view kReportStart = "\r\nrun-time error ";
constexpr std::string_view kMath = ": MATH";
constexpr std::string_view kRead = ": READ(";
constexpr std::string_view kWrite = ": WRITE(";
constexpr std::string_view kUnitEnd = ")";
constexpr std::string_view kTextStart = "\r\n- ";
constexpr std::string_view kLineEnd = "\r\n";

constexpr size_t longest_text() {
  size_t longest = 0;
  for (const Report& r : kReports) {
    longest = std::max(longest, std::string_view(r.text).size());
  }
  return longest;
}

// The longest report that names the library's own unit. A longer unit name,
// which a program may pass to lio_report, makes a report of several writes.
constexpr size_t kReportMax = kReportStart.size() + 1 + kIntTextMax +
                              kWrite.size() + std::size(kUnitName) - 1 +
                              kUnitEnd.size() + kTextStart.size() +
                              longest_text() + kLineEnd.size();

// The outcome of writing a STOP line is of no interest.
void to_output(const char* bytes, size_t count) { write_output(bytes, count); }

// Ends a line still owed its CR LF, once.
void end_step() {
  if (g_console.end_step_done) return;
  g_console.end_step_done = true;
  if (g_console.output->line_pending) write_output("\r\n", 2);
}

// Every way of ending but an interrupt runs the end step once, then exits.
// The frame calls it itself rather than registering it with the C library,
// which would cost every run the registration.
[[noreturn]] void end_process(int code) {
  end_step();
  exit_process(code);
}

}  // namespace

void report_raised_fp_fault() {
  unsigned raised = fp_raised_faults();
  if (raised == 0) return;
  lio_fp_fault(first_fault(raised));
}

}  // namespace lio

using namespace lio;

void lio_init(void) {
  fp_set_double_precision();
  bool input_console = stdin_is_console();
  bool both_consoles = input_console && stdout_is_console();
  // The conversions assume the rounding the environment starts with.
  assert(std::fegetround() == FE_TONEAREST);
#ifdef LISTIO_FP_FLAGS_ONLY
  g_console.fp_by_flags = true;
#else
  g_console.fp_by_flags = !fp_enable_traps();
#endif
  fp_install_fault_handler();
  console_setup(input_console, both_consoles);
  ignore_broken_pipes();
  fp_clear_flags();
}

int lio_version(void) { return LISTIO_VERSION; }

void lio_report(lio_report_id report, const char* unit_name) {
  const Report r = report_of(report);
  Gathered<kReportMax> out(write_error);
  out.add(kReportStart);
  out.add(r.kind == LIO_KIND_MATH ? "M" : "F");
  char digits[kIntTextMax];
  out.add({digits, static_cast<size_t>(edit_int(r.number, digits))});
  if (r.kind == LIO_KIND_MATH) {
    out.add(kMath);
  } else {
    out.add(r.kind == LIO_KIND_READ ? kRead : kWrite);
    out.add(unit_name != nullptr ? unit_name : "");
    out.add(kUnitEnd);
  }
  out.add(kTextStart);
  out.add(r.text);
  out.add(kLineEnd);
  out.flush();
}

void lio_run_error(lio_report_id report) {
  lio_report(report, kUnitName);
  end_process(1);
}

void lio_fp_fault(lio_fp_condition condition) {
  lio_report_id report = LIO_M6101_INVALID;
  if (condition == LIO_FP_DIVIDE_BY_ZERO) {
    report = LIO_M6103_DIVIDE_BY_ZERO;
  } else if (condition == LIO_FP_OVERFLOW) {
    report = LIO_M6104_OVERFLOW;
  }
  lio_report(report, nullptr);
  end_step();
  // Nothing of the program runs after its fault, its exit handlers neither;
  // and the fault's trap handler, which calls this, is no place for them.
  end_process_at_once(1);
}

void lio_stop(const char* text, int32_t length) {
  check_fp_faults();
  static constexpr char kDefault[] = "Stop - Program terminated.";
  if (text == nullptr) {
    text = kDefault;
    length = sizeof kDefault - 1;
  }
  if (length < 0) length = 0;
  // The owed line end, the line and its CR LF go out in one write when the
  // line is no longer than a console unit's buffer, as the default text and
  // any line a program could have read are; a longer one goes in parts.
  constexpr size_t kStopWriteMax =
      kLineEnd.size() + kRecordBuffer + kLineEnd.size();
  Gathered<kStopWriteMax> out(to_output);
  if (g_console.output->line_pending) out.add(kLineEnd);
  out.add({text, static_cast<size_t>(length)});
  out.add(kLineEnd);
  out.flush();
  end_process(0);
}

void lio_at_exit(void) {
  // A fault after the last statement is still reported, before the end
  // step's line end.
  if (!g_console.end_step_done) check_fp_faults();
  end_step();
}
