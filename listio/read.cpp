// Input statements: free-form values taken from lines of standard input,
// with separators, null values, repeat counts and quoted or parenthesised
// values.
//
// Three kinds of statement share one scanner: the ordinary statement, which
// reports a fault and ends the process, and two whose outcome the program
// handles, which store the first fault and stop there. Of these, one drops
// the rest of its last line as the ordinary one does, and one keeps it, with
// its scan state, for the next statement of its kind.
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console.h"
#include "convert.h"
#include "listio.h"
#include "platform.h"

namespace lio {
namespace {

inline constexpr int kValueMax = 259;  // characters of one value text
inline constexpr unsigned char kCtrlZ = 0x1a;
// What peek and take give when the statement has stopped on a fault of its
// input: no byte.
inline constexpr int kStopped = -1;

enum class Form { kPlain, kParenthesised, kQuoted };

enum class Kind {
  kReporting,  // reports a fault and ends the process
  kDropping,   // stores its outcome; drops the rest of its last line
  kKeeping,    // stores its outcome; keeps the rest of its line
};

// The latest value scanned, kept as it is while a repeat count hands it to
// further variables. A text variable takes a value of any length: its text
// then grows onto the heap, where it stays for later values.
struct Value {
  char inline_text[kValueMax] = {};
  char* heap = nullptr;
  int32_t heap_capacity = 0;
  int32_t length = 0;
  bool too_long = false;  // longer than kValueMax (beyond it dropped, unless
                          // the text grew onto the heap)
  Form form = Form::kPlain;
  unsigned char quote = 0;  // the quote character of a quoted value

  char* text() { return heap != nullptr ? heap : inline_text; }
  int32_t capacity() const {
    return heap != nullptr ? heap_capacity : kValueMax;
  }
};

// The input statement: everything a statement may change but the console
// unit, which it reaches through `unit`. It runs from its begin to
// lio_read_end, with item operations only in between; statements never nest
// or overlap (checked in debug builds). Its work begins at its first item,
// or at its end when it has none. One object serves every statement: what a
// keeping statement leaves (its separator, a repeat count and its value)
// is the next one's start.
struct InputStatement {
  Unit* unit = nullptr;  // the console unit behind g_console.input
  Kind kind = Kind::kReporting;
  bool open = false;     // between its begin and lio_read_end
  bool started = false;  // its start-of-statement work is done
  // What ended the latest value: ',' at statement start, then ' ' (also for a
  // tab, a line end or a closing parenthesis), ',', '/', or the byte that
  // followed a closing quote.
  unsigned char last_separator = ',';
  int32_t repeat = 0;          // variables still to get the repeated value
  bool end_of_record = false;  // the latest value's scan already left its line
  // On a shared console, output shown since the kept values' line was typed
  // owes its CR LF: it is written before a new line is read, and leaving the
  // kept line does not end the shown one.
  bool line_end_owed = false;
  // The latest statement kept its line and its scan state for this one.
  bool values_kept = false;
  // A bad value met by a keeping statement is scanned on to its end without
  // being looked at, so that the next statement starts after it.
  bool skipping = false;
  Value value;

  // The outcome, for the kinds that store it.
  lio_report_id fault = kNoReport;  // the first fault met
  int32_t count = 0;                // variables given a value
  lio_read_status* outcome = nullptr;

  bool stopped() const { return fault != kNoReport; }
};

InputStatement g_input;

// What a text longer than kValueMax characters does to the variable it is
// scanned for: a number's report, given at once, since the value cannot be
// taken whatever follows and an endless text (standard input from
// /dev/zero) would otherwise be read forever; kNoReport for a character
// variable, which takes the start of any text; `whole` for a text variable,
// which takes all of it.
struct Overlong {
  lio_report_id report = kNoReport;
  bool whole = false;
};

// A fault of the statement: the ordinary statement reports it and ends the
// process; the others keep the first and stop there.
void fail(InputStatement& s, lio_report_id report) {
  if (s.kind == Kind::kReporting) lio_run_error(report);
  if (s.fault == kNoReport) s.fault = report;
}

// Faults after which nothing more is read from the line: the input ended or
// failed for good, or a typed line was lost.
bool ends_reading(lio_report_id report) {
  return report == LIO_F6501_END_OF_FILE || report == LIO_F6500_READ_FAILED ||
         report == LIO_F6407_TERMINAL_BUFFER_OVERFLOW;
}

// The input ended (F6501) or failed (F6500) for good. A statement that
// stores its outcome leaves the unit so that every later statement meets the
// same again without reading, and the output goes on at the start of a
// line. False, for the reader that met it.
bool input_over(InputStatement& s, lio_report_id report) {
  fail(s, report);
  Unit& u = *s.unit;
  u.last = -1;
  u.position = 0;
  u.held = 0;
  u.mid_line = false;
  u.ends_input = true;
  u.read_failed = report == LIO_F6500_READ_FAILED;
  u.line_pending = false;
  return false;
}

// Gathers redirected input after the bytes held back by the last refill, up
// to a line end, a full buffer or the end of input, so that the bytes a
// statement sees do not depend on how the writer at the other end of a pipe
// happened to split its writes. Returns the count, or kReadFailed.
int gather(Unit& u) {
  int n = u.held;
  if (n != 0) {
    std::memmove(u.buffer, u.buffer + u.last + 1, static_cast<size_t>(n));
  }
  u.held = 0;
  for (;;) {
    int got = read_input(u.buffer + n, kRecordBuffer - n, false);
    if (got == kReadFailed) return kReadFailed;
    if (got == 0) return n;
    n += got;
    if (n == kRecordBuffer || u.buffer[n - 1] == '\n') return n;
  }
}

// Bytes at the end of a full buffer of redirected input that wait for the
// next refill, so that every line that fits the buffer is seen whole and a
// Ctrl-Z line is found wherever the reads happen to end: the start of a line
// the buffer cannot end, or, in a line longer than the buffer, a Ctrl-Z and
// CR that may begin its line end.
int held_back(const char* data, int n) {
  std::string_view full(data, static_cast<size_t>(n));
  if (size_t lf = full.rfind('\n'); lf != std::string_view::npos) {
    return n - 1 - static_cast<int>(lf);
  }
  if (full.ends_with(static_cast<char>(kCtrlZ))) return 1;
  if (full.ends_with(std::string_view("\x1a\r", 2))) return 2;
  return 0;
}

// Start of the first line in `data` that ends in Ctrl-Z, CR, LF, or -1.
int ctrl_z_line(const char* data, int n) {
  const char* end = data + n;
  for (const char* p = data;
       (p = static_cast<const char*>(std::memchr(p, kCtrlZ, end - p))); ++p) {
    if (end - p >= 3 && p[1] == '\r' && p[2] == '\n') {
      while (p > data && p[-1] != '\n') --p;
      return static_cast<int>(p - data);
    }
  }
  return -1;
}

// Ends new data of `n` bytes that does not end in a line end: the last line
// of the input, a typed line too long for the buffer, or a full buffer of
// redirected input inside a line. False when the data is lost.
bool end_data_without_line_end(InputStatement& s, int n) {
  Unit& u = *s.unit;
  if (n < kRecordBuffer) {
    u.buffer[n] = '\n';  // a last line without its line end is complete
    u.last = n;
  } else if (g_console.input_is_console) {
    // More than 130 typed characters: with CR LF they overfill the buffer.
    // The console read discarded the rest of the line; what was read of it
    // goes too, and the next statement waits for a new line, which the
    // user's Enter has begun.
    fail(s, LIO_F6407_TERMINAL_BUFFER_OVERFLOW);
    u.last = -1;
    u.position = 0;
    u.mid_line = false;
    u.line_pending = false;
    return false;
  } else {
    u.held = held_back(u.buffer, n);
    u.last = n - 1 - u.held;
  }
  return true;
}

// Reads new data into the used-up buffer. False when the statement stopped
// on a fault of its input instead.
[[gnu::noinline]] bool refill(InputStatement& s) {
  Unit& u = *s.unit;
  if (s.line_end_owed) {
    s.line_end_owed = false;
    write_output("\r\n", 2);
  }
  if (u.read_failed) return input_over(s, LIO_F6500_READ_FAILED);
  if (u.ends_input) return input_over(s, LIO_F6501_END_OF_FILE);
  int n = g_console.input_is_console
              ? read_input(u.buffer, kRecordBuffer, true)
              : gather(u);
  if (n == kReadFailed) return input_over(s, LIO_F6500_READ_FAILED);
  if (n == 0) {
    // End of input at the start of a line ends the input; inside a line it
    // only ends that line.
    if (!u.mid_line) return input_over(s, LIO_F6501_END_OF_FILE);
    u.buffer[0] = '\n';
    n = 1;
  }
  u.position = 0;
  u.last = n - 1;
  if (u.buffer[n - 1] != '\n' && !end_data_without_line_end(s, n)) {
    return false;
  }
  // A line that ends in Ctrl-Z and CR LF ends the input, none of it served.
  // The lines before it in the same data are still served; the input ends
  // when that line is reached. A redirected line longer than the buffer is
  // seen in pieces, and ends the input when the piece with its end is
  // reached.
  if (int at = ctrl_z_line(u.buffer, u.last + 1); at >= 0) {
    if (at == 0) return input_over(s, LIO_F6501_END_OF_FILE);
    u.last = at - 1;
    u.ends_input = true;
  }
  u.mid_line = u.buffer[u.last] != '\n';
  return true;
}

// The next byte of input, left in place, or kStopped; the buffer is refilled
// when it has been used up.
inline int peek(InputStatement& s) {
  Unit& u = *s.unit;
  if (u.position > u.last && !refill(s)) return kStopped;
  return static_cast<unsigned char>(u.buffer[u.position]);
}

inline int take(InputStatement& s) {
  int c = peek(s);
  if (c != kStopped) ++s.unit->position;
  return c;
}

inline bool is_line_end(int c) { return c == '\r' || c == '\n'; }

// Leaves the current line.
void record_advance(InputStatement& s) {
  Unit& u = *s.unit;
  if (g_console.input_is_console) {
    // A console line is read whole; an empty buffer means the line to leave
    // has not been read yet.
    if (u.last < 0 && peek(s) == kStopped) return;
    u.last = -1;
    u.position = 0;
    u.mid_line = false;
  } else {
    for (int c = take(s); c != '\n'; c = take(s)) {
      if (c == kStopped) return;
    }
  }
  if (!s.line_end_owed) u.line_pending = false;
}

void start_statement(InputStatement& s) {
  if (s.started) return;
  s.started = true;
  Unit& u = *s.unit;
  if (g_console.shared() && u.line_pending) {
    if (u.position > u.last) {
      // The user types on a fresh line; the flag stays set until the line
      // the user types has been left.
      write_output("\r\n", 2);
      u.last = -1;
    } else {
      // Values a keeping statement left are served first; the buffer that
      // holds them stays.
      s.line_end_owed = true;
    }
  }
  if (s.kind == Kind::kKeeping && s.values_kept) {
    // A slash ended only the statement that met it.
    if (s.last_separator == '/') s.last_separator = ',';
  } else {
    s.last_separator = ',';
    s.repeat = 0;
  }
  s.values_kept = false;
  s.end_of_record = false;
}

// The value text as an integer of either width, also a repeat count's.
template <typename Result, Result (*scan)(const char*, int)>
Result value_as_int(Value& v) {
  if (v.too_long) return {0, LIO_F6101_INVALID_INTEGER};
  return scan(v.text(), v.length);
}

// Makes room for one more byte of a text variable's value.
void grow(Value& v) {
  if (v.length < v.capacity()) return;
  if (v.capacity() > INT32_MAX / 2) std::abort();
  const int32_t capacity = v.capacity() * 2;
  auto* grown = static_cast<char*>(std::malloc(static_cast<size_t>(capacity)));
  if (grown == nullptr) std::abort();
  std::memcpy(grown, v.text(), static_cast<size_t>(v.length));
  std::free(v.heap);
  v.heap = grown;
  v.heap_capacity = capacity;
}

// The scan of one value. The functions below that return a bool take one
// byte, or a line end, and say whether it ended the value.

void append(InputStatement& s, unsigned char c, Overlong overlong) {
  Value& v = s.value;
  if (v.length >= kValueMax) {
    v.too_long = true;
    if (overlong.whole) {
      grow(v);
    } else {
      if (overlong.report != kNoReport && !s.skipping) {
        fail(s, v.form == Form::kParenthesised ? LIO_F6504_INVALID_NUMBER
                                               : overlong.report);
      }
      return;
    }
  }
  v.text()[v.length++] = static_cast<char>(c);
}

bool end_value(InputStatement& s, unsigned char separator) {
  s.last_separator = separator;
  return true;
}

// A '*' after a count: the value that follows is given to that many items.
void take_repeat_count(InputStatement& s) {
  if (s.repeat != 0) return fail(s, LIO_F6503_MULTIPLE_REPEAT);
  const IntResult count = value_as_int<IntResult, scan_int>(s.value);
  if (count.error != kNoReport) return fail(s, count.error);
  if (count.value < 1) return fail(s, LIO_F6502_REPEAT_NOT_POSITIVE);
  s.repeat = count.value - 1;
  s.value.length = 0;
}

// Blanks before a value are skipped, unless a repeat count waits for the
// value: the blank then leaves it empty. A parenthesised value drops its
// blanks.
bool blank(InputStatement& s) {
  if (s.value.length == 0 && s.repeat == 0) return false;
  if (s.value.form == Form::kParenthesised) return false;
  return end_value(s, ' ');
}

// Blanks and a comma after them are one separator: true when the comma just
// taken is that comma.
bool comma_joins_blanks(InputStatement& s) {
  if (s.value.length != 0 || s.last_separator != ' ' || s.repeat != 0) {
    return false;
  }
  s.last_separator = ',';
  return true;
}

// A line end is left at once. It is no part of a quoted value, which goes on
// after the next line's first byte; to any other it is a blank, and a value
// it ends or one that has text leaves the statement's end no line to leave.
bool line_end(InputStatement& s) {
  record_advance(s);
  if (s.value.form == Form::kQuoted) {
    take(s);
    return false;
  }
  bool ends = blank(s);
  if (ends || s.value.length != 0) s.end_of_record = true;
  return ends;
}

// A quoted value ends at its closing quote, with the byte after it as the
// separator; a doubled quote stands for one. Characters past the limit are
// dropped, or kept by a text variable: a number refuses a quoted value by
// its form once it has ended.
bool quoted_byte(InputStatement& s, unsigned char c, Overlong overlong) {
  if (c == s.value.quote) {
    int next = peek(s);
    if (next == kStopped) return true;
    if (next != s.value.quote) {
      if (next != '\n') take(s);  // the line end is left by a record advance
      return end_value(s, static_cast<unsigned char>(next));
    }
    take(s);
  }
  append(s, c, {kNoReport, overlong.whole});
  return false;
}

// A plain or parenthesised value. "(" and a quote open their forms only as
// the first byte; anywhere else they are text, as ")" is outside
// parentheses. A value being skipped takes a '*' as text.
bool unquoted_byte(InputStatement& s, unsigned char c, Overlong overlong) {
  Value& v = s.value;
  const bool first = v.length == 0;
  switch (c) {
    case ' ':
    case '\t':
      return blank(s);
    case ',':
      if (comma_joins_blanks(s)) return false;
      if (v.form != Form::kParenthesised) return end_value(s, ',');
      break;  // text inside parentheses
    case '/':
      return end_value(s, '/');
    case '*':
      if (s.skipping) break;
      take_repeat_count(s);
      return false;
    case '(':
      if (!first) break;
      v.form = Form::kParenthesised;
      return false;
    case ')':
      if (v.form != Form::kParenthesised) break;
      return end_value(s, ' ');
    case '\'':
    case '"':
      if (!first) break;
      v.form = Form::kQuoted;
      v.quote = c;
      return false;
    default:
      break;
  }
  append(s, c, overlong);
  return false;
}

// One scanner for every form: the value's form so far decides what each
// byte does.
bool byte_ends_value(InputStatement& s, unsigned char c, Overlong overlong) {
  switch (s.value.form) {
    case Form::kQuoted:
      return quoted_byte(s, c, overlong);
    case Form::kPlain:
    case Form::kParenthesised:
      return unquoted_byte(s, c, overlong);
  }
  return true;
}

// Whether the scan goes on after the statement stopped on a fault: only a
// keeping statement's bad value, which is scanned on to its end. Its repeat
// count, if it had one, goes with it; the text is not empty, so that a blank
// ends it.
bool scan_on_after_fault(InputStatement& s) {
  if (s.kind != Kind::kKeeping || ends_reading(s.fault)) return false;
  if (!s.skipping) {
    s.skipping = true;
    s.repeat = 0;
    if (s.value.length == 0) s.value.length = 1;
  }
  return true;
}

// Scans the next value into the value state, ending at its separator, or
// where the statement stopped on a fault.
void scan_value(InputStatement& s, Overlong overlong) {
  s.value.length = 0;
  s.value.too_long = false;
  s.value.form = Form::kPlain;
  s.end_of_record = false;
  for (;;) {
    const int c = peek(s);
    if (c == kStopped) return;
    if (is_line_end(c)) {
      if (line_end(s)) return;
    } else {
      ++s.unit->position;
      if (byte_ends_value(s, static_cast<unsigned char>(c), overlong)) return;
    }
    if (s.stopped() && !scan_on_after_fault(s)) return;
  }
}

// Gives the next value to a variable through `store`, which sees the value
// and returns the fault of a value its variable does not take, or kNoReport;
// skipped items leave their variable alone. After a fault the statement
// serves nothing more.
template <typename Store>
void serve(Overlong overlong, Store store) {
  InputStatement& s = g_input;
  assert(s.open && "an item outside an input statement");
  if (s.stopped()) return;
  start_statement(s);
  if (s.repeat != 0) {
    --s.repeat;
  } else if (s.last_separator == '/') {
    return;
  } else {
    scan_value(s, overlong);
    if (s.stopped()) return;
  }
  if (s.value.length == 0) return;  // a null value
  if (const lio_report_id fault = store(s.value); fault != kNoReport) {
    fail(s, fault);
    s.repeat = 0;  // a bad value is skipped with all its repeats
    return;
  }
  ++s.count;
}

// A number takes only a plain value of at most kValueMax characters, which
// `convert` turns into the variable's value or a fault.
template <typename Number, typename Convert>
auto number_item(Number* variable, lio_report_id invalid, Convert convert) {
  return [variable, invalid, convert](Value& v) {
    if (v.form != Form::kPlain) return LIO_F6504_INVALID_NUMBER;
    if (v.too_long) return invalid;
    const auto result = convert(v.text(), v.length);
    if (result.error == kNoReport) *variable = result.value;
    return result.error;
  };
}

// What the end of a statement does with the rest of its last line.
void finish_line(InputStatement& s) {
  if (s.stopped() && ends_reading(s.fault)) return;
  if (s.kind != Kind::kKeeping) {
    if (!s.end_of_record) record_advance(s);
    return;
  }
  // The line a keeping statement read was ended by the user's Enter, unless
  // output since then still owes its line end.
  if (g_console.shared() && !s.line_end_owed) s.unit->line_pending = false;
  s.values_kept = true;
}

void begin(Kind kind, lio_read_status* outcome) {
  check_fp_faults();
  InputStatement& s = g_input;
  assert(!s.open && "an input statement inside another");
  s.open = true;
  s.started = false;
  s.kind = kind;
  s.unit = g_console.input;
  s.line_end_owed = false;
  s.skipping = false;
  s.fault = kNoReport;
  s.count = 0;
  s.outcome = outcome;
}

}  // namespace
}  // namespace lio

using namespace lio;

void lio::reset_input_statement() {
  std::free(g_input.value.heap);
  g_input = InputStatement{};
}

void lio_read_begin(void) { begin(Kind::kReporting, nullptr); }

void lio_try_read_begin(lio_read_status* outcome, lio_line_rest rest) {
  begin(rest == LIO_KEEP_LINE_REST ? Kind::kKeeping : Kind::kDropping, outcome);
}

void lio_read_int4(int32_t* variable) {
  serve({LIO_F6101_INVALID_INTEGER},
        number_item(variable, LIO_F6101_INVALID_INTEGER, scan_int));
}

void lio_read_int8(int64_t* variable) {
  serve({LIO_F6101_INVALID_INTEGER},
        number_item(variable, LIO_F6101_INVALID_INTEGER, scan_int8));
}

void lio_read_real4(float* variable) {
  serve({LIO_F6103_INVALID_REAL},
        number_item(variable, LIO_F6103_INVALID_REAL, scan_real));
}

void lio_read_real8(double* variable) {
  serve({LIO_F6103_INVALID_REAL},
        number_item(variable, LIO_F6103_INVALID_REAL, scan_real8));
}

void lio_read_char(char* variable, int32_t length) {
  serve({}, [variable, length](Value& v) {
    if (length <= 0) return kNoReport;
    int32_t copied = v.length < length ? v.length : length;
    std::memcpy(variable, v.text(), static_cast<size_t>(copied));
    std::memset(variable + copied, ' ', static_cast<size_t>(length - copied));
    return kNoReport;
  });
}

void lio_read_text(lio_text_sink sink, void* context) {
  serve({kNoReport, true}, [sink, context](Value& v) {
    sink(context, v.text(), static_cast<size_t>(v.length));
    return kNoReport;
  });
}

void lio_read_end(void) {
  InputStatement& s = g_input;
  assert(s.open && "an input statement ended that was not begun");
  if (!s.stopped()) start_statement(s);
  finish_line(s);
  if (s.outcome != nullptr) *s.outcome = {s.fault, s.count};
  s.outcome = nullptr;
  s.started = false;
  s.open = false;
}
