// Input statements: free-form values taken from lines of standard input,
// with separators, null values, repeat counts and quoted or parenthesised
// values.
#include <cassert>
#include <cstring>

#include "console.h"
#include "convert.h"
#include "listio.h"
#include "platform.h"

namespace lio {
namespace {

inline constexpr int kValueMax = 259;  // characters of one value text
inline constexpr unsigned char kCtrlZ = 0x1a;

enum class Form { kPlain, kParenthesised, kQuoted };

// An input statement runs from lio_read_begin to lio_read_end, with item
// operations only in between; statements never nest or overlap (checked in
// debug builds). Its work begins at its first item, or at its end when it has
// none.
struct InputStatement {
  bool open = false;     // between lio_read_begin and lio_read_end
  bool started = false;  // its start-of-statement work is done
  // What ended the latest value: ',' at statement start, then ' ' (also for a
  // tab, a line end or a closing parenthesis), ',', '/', or the byte that
  // followed a closing quote.
  unsigned char last_separator = ',';
  int32_t repeat = 0;          // variables still to get the repeated value
  bool end_of_record = false;  // the latest value's scan already left its line

  char text[kValueMax] = {};
  int32_t length = 0;
  bool too_long = false;  // characters beyond kValueMax were dropped
  Form form = Form::kPlain;
  // The report for a number whose text passes kValueMax characters, given
  // at once: the value cannot be taken whatever follows, and an endless
  // text (standard input from /dev/zero) would otherwise be read forever.
  // 0 for a character variable, which takes the start of any text.
  int overlong_report = 0;
};

InputStatement g_in;

// `report` is a lio_report_id, also as the scanners return it.
[[noreturn]] void fail(int report) {
  lio_run_error(static_cast<lio_report_id>(report));
}

Unit& unit() { return *g_console.input; }

// Gathers redirected input up to a line end, a full buffer or the end of
// input, so that the bytes a statement sees do not depend on how the writer
// at the other end of a pipe happened to split its writes. Returns the count.
int gather(Unit& u) {
  int n = 0;
  for (;;) {
    int got = g_streams->read_input(u.buffer + n, kRecordBuffer - n, false);
    if (got == kReadFailed) fail(LIO_F6500_READ_FAILED);
    if (got == 0) return n;
    n += got;
    if (n == kRecordBuffer || u.buffer[n - 1] == '\n') return n;
  }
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

// Reads new data into the used-up buffer.
[[gnu::noinline]] void refill() {
  Unit& u = unit();
  if (u.ends_input) fail(LIO_F6501_END_OF_FILE);
  int n;
  if (g_console.input_is_console) {
    n = g_streams->read_input(u.buffer, kRecordBuffer, true);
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
  const unsigned char* b = reinterpret_cast<unsigned char*>(u.buffer);
  if (b[n - 1] != '\n') {
    if (n < kRecordBuffer) {
      u.buffer[n] = '\n';  // a last line without its line end is complete
      u.last = n;
    } else if (g_console.input_is_console) {
      // More than 130 typed characters: with CR LF they overfill the buffer.
      fail(LIO_F6407_TERMINAL_BUFFER_OVERFLOW);
    }
  }
  // A line that ends in Ctrl-Z and CR LF ends the input. The lines before
  // it in the same data are still served; the input ends when that line is
  // reached.
  if (int at = ctrl_z_line(u.buffer, n); at >= 0) {
    if (at == 0) fail(LIO_F6501_END_OF_FILE);
    u.last = at - 1;
    u.ends_input = true;
  }
  u.mid_line = b[u.last] != '\n';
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
  if (g_in.started) return;
  g_in.started = true;
  Unit& u = unit();
  if (g_console.shared() && u.line_pending) {
    // The user types on a fresh line; the flag stays set until the line the
    // user types has been left.
    g_streams->write_output("\r\n", 2);
    u.last = -1;
  }
  g_in.last_separator = ',';
  g_in.repeat = 0;
  g_in.end_of_record = false;
}

void append(unsigned char c) {
  if (g_in.length < kValueMax) {
    g_in.text[g_in.length++] = static_cast<char>(c);
    return;
  }
  g_in.too_long = true;
  if (g_in.overlong_report != 0 && g_in.form != Form::kQuoted) {
    fail(g_in.form == Form::kParenthesised ? LIO_F6504_INVALID_NUMBER
                                           : g_in.overlong_report);
  }
}

IntResult int_of_text() {
  if (g_in.too_long) return {0, LIO_F6101_INVALID_INTEGER};
  return scan_int(g_in.text, g_in.length);
}

// A '*' after a count: the value that follows is given to that many items.
void take_repeat_count() {
  if (g_in.repeat != 0) fail(LIO_F6503_MULTIPLE_REPEAT);
  IntResult count = int_of_text();
  if (count.error != kNoReport) fail(count.error);
  if (count.value < 1) fail(LIO_F6502_REPEAT_NOT_POSITIVE);
  g_in.repeat = count.value - 1;
  g_in.length = 0;
}

// Blanks and a comma after them are one separator: true when the comma just
// taken is that comma.
bool comma_joins_blanks() {
  if (g_in.length != 0 || g_in.last_separator != ' ' || g_in.repeat != 0) {
    return false;
  }
  g_in.last_separator = ',';
  return true;
}

// The rest of a quoted value: up to the closing quote, a doubled quote
// standing for one. It may go on over lines.
void scan_quoted(unsigned char quote) {
  g_in.form = Form::kQuoted;
  for (;;) {
    if (is_line_end(peek())) {
      record_advance();
      take();  // a quoted value goes on after the next line's first byte
      continue;
    }
    unsigned char c = take();
    if (c == quote) {
      unsigned char next = peek();
      if (next != quote) {
        if (next != '\n') take();  // the line end is left by a record advance
        g_in.last_separator = next;
        return;
      }
      take();
    }
    append(c);
  }
}

// The rest of a parenthesised value: up to the closing parenthesis, blanks
// dropped, commas kept. It may go on over lines; one that does keeps the
// rest of its last line for the next statement.
void scan_parenthesised() {
  g_in.form = Form::kParenthesised;
  for (;;) {
    if (is_line_end(peek())) {
      record_advance();
      if (g_in.length != 0) g_in.end_of_record = true;
      continue;
    }
    unsigned char c = take();
    switch (c) {
      case ' ':
      case '\t':
        continue;
      case '(':
        if (g_in.length == 0) continue;
        break;
      case ')':
        g_in.last_separator = ' ';
        return;
      case '\'':
      case '"':
        if (g_in.length == 0) return scan_quoted(c);
        break;
      case '*':
        take_repeat_count();
        continue;
      case ',':
        if (comma_joins_blanks()) continue;
        break;
      case '/':
        g_in.last_separator = '/';
        return;
      default:
        break;
    }
    append(c);
  }
}

// Scans the next value into the value state, ending at its separator. A
// value is plain unless its first byte opens a quoted or parenthesised one.
void scan_value() {
  g_in.length = 0;
  g_in.too_long = false;
  g_in.form = Form::kPlain;
  g_in.end_of_record = false;
  for (;;) {
    if (is_line_end(peek())) {
      record_advance();
      // The value ends here when it has begun, or when a repeat count waits
      // for it; either way this line has now been left.
      if (g_in.length != 0 || g_in.repeat != 0) {
        g_in.end_of_record = true;
        g_in.last_separator = ' ';
        return;
      }
      continue;
    }
    unsigned char c = take();
    switch (c) {
      case ' ':
      case '\t':
        if (g_in.length == 0 && g_in.repeat == 0) continue;
        g_in.last_separator = ' ';
        return;
      case '(':
        if (g_in.length == 0) return scan_parenthesised();
        break;
      case '\'':
      case '"':
        if (g_in.length == 0) return scan_quoted(c);
        break;
      case '*':
        take_repeat_count();
        continue;
      case ',':
        if (comma_joins_blanks()) continue;
        g_in.last_separator = ',';
        return;
      case '/':
        g_in.last_separator = '/';
        return;
      default:
        break;
    }
    append(c);
  }
}

// Gives the next value to a variable through `store`, which sees the value
// state; skipped items leave their variable alone.
template <typename Store>
void serve(int overlong_report, Store store) {
  assert(g_in.open && "an item outside an input statement");
  start_statement();
  g_in.overlong_report = overlong_report;
  if (g_in.repeat != 0) {
    --g_in.repeat;
  } else if (g_in.last_separator == '/') {
    return;
  } else {
    scan_value();
  }
  if (g_in.length == 0) return;  // a null value
  store();
}

}  // namespace
}  // namespace lio

using namespace lio;

void lio::reset_input_statement() { g_in = InputStatement{}; }

void lio_read_begin(void) {
  check_fp_faults();
  assert(!g_in.open && "an input statement inside another");
  g_in.open = true;
  g_in.started = false;
}

void lio_read_int4(int32_t* variable) {
  serve(LIO_F6101_INVALID_INTEGER, [variable] {
    if (g_in.form != Form::kPlain) fail(LIO_F6504_INVALID_NUMBER);
    IntResult r = int_of_text();
    if (r.error != kNoReport) fail(r.error);
    *variable = r.value;
  });
}

void lio_read_real4(float* variable) {
  serve(LIO_F6103_INVALID_REAL, [variable] {
    if (g_in.form != Form::kPlain) fail(LIO_F6504_INVALID_NUMBER);
    if (g_in.too_long) fail(LIO_F6103_INVALID_REAL);
    RealResult r = scan_real(g_in.text, g_in.length);
    if (r.error != kNoReport) fail(r.error);
    *variable = r.value;
  });
}

void lio_read_char(char* variable, int32_t length) {
  serve(0, [variable, length] {
    if (length <= 0) return;
    int32_t copied = g_in.length < length ? g_in.length : length;
    std::memcpy(variable, g_in.text, static_cast<size_t>(copied));
    std::memset(variable + copied, ' ', static_cast<size_t>(length - copied));
  });
}

void lio_read_end(void) {
  assert(g_in.open && "an input statement ended that was not begun");
  start_statement();
  if (!g_in.end_of_record) record_advance();
  g_in.started = false;
  g_in.open = false;
}
