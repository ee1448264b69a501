// Input statements: free-form values taken from lines of standard input,
// with separators, null values, repeat counts and quoted or parenthesised
// values.
#include <cassert>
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

enum class Form { kPlain, kParenthesised, kQuoted };

// The open input statement. It runs from lio_read_begin to lio_read_end,
// with item operations only in between; statements never nest or overlap
// (checked in debug builds). Its work begins at its first item, or at its
// end when it has none.
struct Statement {
  bool open = false;     // between lio_read_begin and lio_read_end
  bool started = false;  // its start-of-statement work is done
  // What ended the latest value: ',' at statement start, then ' ' (also for a
  // tab, a line end or a closing parenthesis), ',', '/', or the byte that
  // followed a closing quote.
  unsigned char last_separator = ',';
  int32_t repeat = 0;          // variables still to get the repeated value
  bool end_of_record = false;  // the latest value's scan already left its line
};

// The latest value scanned, kept as it is while a repeat count hands it to
// further variables.
struct Value {
  char text[kValueMax] = {};
  int32_t length = 0;
  bool too_long = false;  // characters beyond kValueMax were dropped
  Form form = Form::kPlain;
  unsigned char quote = 0;  // the quote character of a quoted value
};

Statement g_statement;
Value g_value;

// What a text longer than kValueMax characters does to the variable it is
// scanned for: a number's report, given at once, since the value cannot be
// taken whatever follows and an endless text (standard input from
// /dev/zero) would otherwise be read forever; kNoReport for a character
// variable, which takes the start of any text.
using Overlong = lio_report_id;

[[noreturn]] void fail(lio_report_id report) { lio_run_error(report); }

// A conversion's value; a text that does not convert is reported.
template <typename Result>
auto converted(const Result& result) -> decltype(result.value) {
  if (result.error != kNoReport) fail(result.error);
  return result.value;
}

Unit& unit() { return *g_console.input; }

// Gathers redirected input after the bytes held back by the last refill, up
// to a line end, a full buffer or the end of input, so that the bytes a
// statement sees do not depend on how the writer at the other end of a pipe
// happened to split its writes. Returns the count.
int gather(Unit& u) {
  int n = u.held;
  if (n != 0) {
    std::memmove(u.buffer, u.buffer + u.last + 1, static_cast<size_t>(n));
  }
  u.held = 0;
  for (;;) {
    int got = read_input(u.buffer + n, kRecordBuffer - n, false);
    if (got == kReadFailed) fail(LIO_F6500_READ_FAILED);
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
// redirected input inside a line.
void end_data_without_line_end(Unit& u, int n) {
  if (n < kRecordBuffer) {
    u.buffer[n] = '\n';  // a last line without its line end is complete
    u.last = n;
  } else if (g_console.input_is_console) {
    // More than 130 typed characters: with CR LF they overfill the buffer.
    fail(LIO_F6407_TERMINAL_BUFFER_OVERFLOW);
  } else {
    u.held = held_back(u.buffer, n);
    u.last = n - 1 - u.held;
  }
}

// Reads new data into the used-up buffer.
[[gnu::noinline]] void refill() {
  Unit& u = unit();
  if (u.ends_input) fail(LIO_F6501_END_OF_FILE);
  int n;
  if (g_console.input_is_console) {
    n = read_input(u.buffer, kRecordBuffer, true);
    if (n == kReadFailed) fail(LIO_F6500_READ_FAILED);
  } else {
    n = gather(u);
  }
  if (n == 0) {
    // End of input at the start of a line ends the input; inside a line it
    // only ends that line.
    if (!u.mid_line) fail(LIO_F6501_END_OF_FILE);
    u.buffer[0] = '\n';
    n = 1;
  }
  u.position = 0;
  u.last = n - 1;
  if (u.buffer[n - 1] != '\n') end_data_without_line_end(u, n);
  // A line that ends in Ctrl-Z and CR LF ends the input, none of it served.
  // The lines before it in the same data are still served; the input ends
  // when that line is reached. A redirected line longer than the buffer is
  // seen in pieces, and ends the input when the piece with its end is
  // reached.
  if (int at = ctrl_z_line(u.buffer, u.last + 1); at >= 0) {
    if (at == 0) fail(LIO_F6501_END_OF_FILE);
    u.last = at - 1;
    u.ends_input = true;
  }
  u.mid_line = u.buffer[u.last] != '\n';
}

// The next byte of input, left in place; the buffer is refilled when it has
// been used up.
inline unsigned char peek() {
  Unit& u = unit();
  if (u.position > u.last) refill();
  return static_cast<unsigned char>(u.buffer[u.position]);
}

inline unsigned char take() {
  unsigned char c = peek();
  ++unit().position;
  return c;
}

inline bool is_line_end(unsigned char c) { return c == '\r' || c == '\n'; }

// Leaves the current line.
void record_advance() {
  Unit& u = unit();
  if (g_console.input_is_console) {
    // A console line is read whole; an empty buffer means the line to leave
    // has not been read yet.
    if (u.last < 0) peek();
    u.last = -1;
    u.position = 0;
    u.mid_line = false;
  } else {
    while (take() != '\n') {
    }
  }
  u.line_pending = false;
}

void start_statement() {
  if (g_statement.started) return;
  g_statement.started = true;
  Unit& u = unit();
  if (g_console.shared() && u.line_pending) {
    // The user types on a fresh line; the flag stays set until the line the
    // user types has been left.
    write_output("\r\n", 2);
    u.last = -1;
  }
  g_statement.last_separator = ',';
  g_statement.repeat = 0;
  g_statement.end_of_record = false;
}

// The value text as an integer, also a repeat count's.
int32_t text_as_int() {
  if (g_value.too_long) fail(LIO_F6101_INVALID_INTEGER);
  return converted(scan_int(g_value.text, g_value.length));
}

// A number takes only a plain value.
void require_plain() {
  if (g_value.form != Form::kPlain) fail(LIO_F6504_INVALID_NUMBER);
}

// The scan of one value. The functions below that return a bool take one
// byte, or a line end, and say whether it ended the value.

void append(unsigned char c, Overlong overlong) {
  if (g_value.length < kValueMax) {
    g_value.text[g_value.length++] = static_cast<char>(c);
    return;
  }
  g_value.too_long = true;
  if (overlong != kNoReport) {
    fail(g_value.form == Form::kParenthesised ? LIO_F6504_INVALID_NUMBER
                                              : overlong);
  }
}

bool end_value(unsigned char separator) {
  g_statement.last_separator = separator;
  return true;
}

// A '*' after a count: the value that follows is given to that many items.
void take_repeat_count() {
  if (g_statement.repeat != 0) fail(LIO_F6503_MULTIPLE_REPEAT);
  int32_t count = text_as_int();
  if (count < 1) fail(LIO_F6502_REPEAT_NOT_POSITIVE);
  g_statement.repeat = count - 1;
  g_value.length = 0;
}

// Blanks before a value are skipped, unless a repeat count waits for the
// value: the blank then leaves it empty. A parenthesised value drops its
// blanks.
bool blank() {
  if (g_value.length == 0 && g_statement.repeat == 0) return false;
  if (g_value.form == Form::kParenthesised) return false;
  return end_value(' ');
}

// Blanks and a comma after them are one separator: true when the comma just
// taken is that comma.
bool comma_joins_blanks() {
  if (g_value.length != 0 || g_statement.last_separator != ' ' ||
      g_statement.repeat != 0) {
    return false;
  }
  g_statement.last_separator = ',';
  return true;
}

// A line end is left at once. It is no part of a quoted value, which goes on
// after the next line's first byte; to any other it is a blank, and a value
// it ends or one that has text leaves the statement's end no line to leave.
bool line_end() {
  record_advance();
  if (g_value.form == Form::kQuoted) {
    take();
    return false;
  }
  bool ends = blank();
  if (ends || g_value.length != 0) g_statement.end_of_record = true;
  return ends;
}

// A quoted value ends at its closing quote, with the byte after it as the
// separator; a doubled quote stands for one. Characters past the limit are
// dropped: a number refuses a quoted value by its form once it has ended.
bool quoted_byte(unsigned char c) {
  if (c == g_value.quote) {
    unsigned char next = peek();
    if (next != g_value.quote) {
      if (next != '\n') take();  // the line end is left by a record advance
      return end_value(next);
    }
    take();
  }
  append(c, kNoReport);
  return false;
}

// A plain or parenthesised value. "(" and a quote open their forms only as
// the first byte; anywhere else they are text, as ")" is outside
// parentheses.
bool unquoted_byte(unsigned char c, Overlong overlong) {
  const bool first = g_value.length == 0;
  switch (c) {
    case ' ':
    case '\t':
      return blank();
    case ',':
      if (comma_joins_blanks()) return false;
      if (g_value.form != Form::kParenthesised) return end_value(',');
      break;  // text inside parentheses
    case '/':
      return end_value('/');
    case '*':
      take_repeat_count();
      return false;
    case '(':
      if (!first) break;
      g_value.form = Form::kParenthesised;
      return false;
    case ')':
      if (g_value.form != Form::kParenthesised) break;
      return end_value(' ');
    case '\'':
    case '"':
      if (!first) break;
      g_value.form = Form::kQuoted;
      g_value.quote = c;
      return false;
    default:
      break;
  }
  append(c, overlong);
  return false;
}

// One scanner for every form: the value's form so far decides what each
// byte does.
bool byte_ends_value(unsigned char c, Overlong overlong) {
  switch (g_value.form) {
    case Form::kQuoted:
      return quoted_byte(c);
    case Form::kPlain:
    case Form::kParenthesised:
      return unquoted_byte(c, overlong);
  }
  return true;
}

// Scans the next value into the value state, ending at its separator.
void scan_value(Overlong overlong) {
  g_value.length = 0;
  g_value.too_long = false;
  g_value.form = Form::kPlain;
  g_statement.end_of_record = false;
  for (;;) {
    unsigned char c = peek();
    if (is_line_end(c)) {
      if (line_end()) return;
      continue;
    }
    ++unit().position;
    if (byte_ends_value(c, overlong)) return;
  }
}

// Gives the next value to a variable through `store`, which sees the value
// state; skipped items leave their variable alone.
template <typename Store>
void serve(Overlong overlong, Store store) {
  assert(g_statement.open && "an item outside an input statement");
  start_statement();
  if (g_statement.repeat != 0) {
    --g_statement.repeat;
  } else if (g_statement.last_separator == '/') {
    return;
  } else {
    scan_value(overlong);
  }
  if (g_value.length == 0) return;  // a null value
  store();
}

}  // namespace
}  // namespace lio

using namespace lio;

void lio::reset_input_statement() {
  g_statement = Statement{};
  g_value = Value{};
}

void lio_read_begin(void) {
  check_fp_faults();
  assert(!g_statement.open && "an input statement inside another");
  g_statement.open = true;
  g_statement.started = false;
}

void lio_read_int4(int32_t* variable) {
  serve(LIO_F6101_INVALID_INTEGER, [variable] {
    require_plain();
    *variable = text_as_int();
  });
}

void lio_read_real4(float* variable) {
  serve(LIO_F6103_INVALID_REAL, [variable] {
    require_plain();
    if (g_value.too_long) fail(LIO_F6103_INVALID_REAL);
    *variable = converted(scan_real(g_value.text, g_value.length));
  });
}

void lio_read_char(char* variable, int32_t length) {
  serve(kNoReport, [variable, length] {
    if (length <= 0) return;
    int32_t copied = g_value.length < length ? g_value.length : length;
    std::memcpy(variable, g_value.text, static_cast<size_t>(copied));
    std::memset(variable + copied, ' ', static_cast<size_t>(length - copied));
  });
}

void lio_read_end(void) {
  assert(g_statement.open && "an input statement ended that was not begun");
  start_statement();
  if (!g_statement.end_of_record) record_advance();
  g_statement.started = false;
  g_statement.open = false;
}
