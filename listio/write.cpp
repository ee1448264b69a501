// Output statements: items are edited and laid out into records as they are
// passed, and the records are shown when the statement is closed.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console.h"
#include "convert.h"
#include "listio.h"
#include "platform.h"

namespace lio {
namespace {

inline constexpr int kRoom = 79;  // content columns after the control column
// Records held inside the statement: every statement of the programs fits;
// longer statements grow onto the heap.
inline constexpr int kInlineRecords = 4;

// A record as it is written: room for the owed CR LF in front of its content,
// so that both go to the operating system in one write.
struct Record {
  int length = 0;  // content bytes
  char bytes[2 + kRoom] = {};

  char* content() { return bytes + 2; }
};

// Records of the open statement.
struct OutputStatement {
  Record inline_records[kInlineRecords];
  Record* records = inline_records;
  int capacity = kInlineRecords;
  int count = 1;  // the last one is the record under construction

  int room = kRoom;
  int pending_blanks = 1;
  bool separator = false;
  bool control_put = false;  // the current record has its control blank

  Record& current() { return records[count - 1]; }
};

OutputStatement g_out;

void put_blanks(int count) {
  if (count <= 0) return;
  if (!g_out.control_put) {
    g_out.control_put = true;
    if (--count == 0) return;
  }
  Record& r = g_out.current();
  std::memset(r.content() + r.length, ' ', static_cast<size_t>(count));
  r.length += count;
}

void put_chars(const char* text, int count) {
  Record& r = g_out.current();
  std::memcpy(r.content() + r.length, text, static_cast<size_t>(count));
  r.length += count;
}

// Starts an empty record with full room after the last one; there is room
// for it.
void start_record() {
  g_out.records[g_out.count++].length = 0;
  g_out.control_put = false;
  g_out.room = kRoom;
  g_out.pending_blanks = 1;
}

// Ends the current record and starts an empty one.
void end_record() {
  if (g_out.count == g_out.capacity) {
    int capacity = g_out.capacity * 2;
    auto* grown = static_cast<Record*>(
        std::malloc(sizeof(Record) * static_cast<size_t>(capacity)));
    if (grown == nullptr) std::abort();
    std::memcpy(grown, g_out.records,
                sizeof(Record) * static_cast<size_t>(g_out.count));
    if (g_out.records != g_out.inline_records) std::free(g_out.records);
    g_out.records = grown;
    g_out.capacity = capacity;
  }
  start_record();
}

// Puts a text that fits in the room of the current record.
void put_text(const char* text, int length) {
  put_blanks(g_out.pending_blanks);
  g_out.pending_blanks = 0;
  put_chars(text, length);
  g_out.room -= length;
}

// A text that reaches the end of the room fills the record and goes on in
// the next one, so a record never has an unused last column after a text.
[[gnu::noinline]] void place_text_across_records(const char* text, int length) {
  while (length >= g_out.room) {
    int part = g_out.room;
    put_blanks(g_out.pending_blanks);
    put_chars(text, part);
    text += part;
    length -= part;
    end_record();
    if (length == 0) return;
  }
  put_text(text, length);
}

void place_text(const char* text, int length) {
  g_out.separator = false;
  if (length <= 0) return;
  if (length >= g_out.room) {
    place_text_across_records(text, length);
  } else {
    put_text(text, length);
  }
}

void place_number(std::string_view number, int field) {
  const int length = static_cast<int>(number.size());
  int width = field;
  if (g_out.separator) ++width;
  g_out.separator = true;
  int blanks = width - length;
  if (width < g_out.room) {
    put_blanks(g_out.pending_blanks + blanks);
  } else {
    // A number never straddles records: it starts a new one.
    end_record();
    put_blanks(1 + blanks);
  }
  g_out.pending_blanks = 0;
  put_chars(number.data(), length);
  g_out.room -= width;
}

// Edits a number with `edit` into a text of at most TextMax characters and
// places it in its field.
template <int TextMax, typename Number>
void place_edited(Number value, int (*edit)(Number, char*), int field) {
  char text[TextMax];
  const int length = edit(value, text);
  place_number({text, static_cast<size_t>(length)}, field);
}

[[gnu::noinline, noreturn]] void write_failed(WriteStatus status) {
  lio_run_error(status == WriteStatus::kDeviceFull ? LIO_F6422_NO_SPACE
                                                   : LIO_F6421_WRITE_REFUSED);
}

void show_record(Record& r) {
  Unit& unit = *g_console.output;
  const char* bytes = r.content();
  size_t size = static_cast<size_t>(r.length);
  if (unit.line_pending) {
    r.bytes[0] = '\r';
    r.bytes[1] = '\n';
    bytes = r.bytes;
    size += 2;
  }
  unit.line_pending = true;
  if (size == 0) return;
  WriteStatus status = write_output(bytes, size);
  // Only the content's fate matters: a record that is nothing but an owed
  // line end is written on a best-effort basis.
  if (r.length != 0 && (status == WriteStatus::kDeviceFull ||
                        status == WriteStatus::kAccessRefused)) {
    write_failed(status);
  }
}

// Statements of several records, and the heap they may have grown onto.
[[gnu::noinline]] void show_records_and_release() {
  for (int i = 0; i < g_out.count; ++i) show_record(g_out.records[i]);
  if (g_out.records != g_out.inline_records) {
    std::free(g_out.records);
    g_out.records = g_out.inline_records;
    g_out.capacity = kInlineRecords;
  }
}

}  // namespace
}  // namespace lio

using namespace lio;

void lio_write_begin(void) {
  g_out.count = 0;
  start_record();
  g_out.separator = false;
}

void lio_write_text(const char* text, int32_t length) {
  place_text(text, length);
}

void lio_write_int4(int32_t value) {
  place_edited<kIntTextMax>(value, edit_int, kIntField);
}

void lio_write_real4(float value) {
  if (value != value) {
    // Widening a signalling not-a-number is an invalid operation; let it
    // trap as it would in the program's own arithmetic.
    volatile double widened = value;
    (void)widened;
  }
  place_edited<kRealTextMax>(value, edit_real, kRealField);
}

void lio_write_int8(int64_t value) {
  place_edited<kInt8TextMax>(value, edit_int8, kInt8Field);
}

void lio_write_real8(double value) {
  if (value != value) {
    // Arithmetic on a signalling not-a-number is an invalid operation; let
    // it trap as it would in the program's own arithmetic. A quiet one goes
    // through unnoticed.
    volatile double operand = value;
    volatile double quieted = operand + 0.0;
    (void)quieted;
  }
  place_edited<kReal8TextMax>(value, edit_real8, kReal8Field);
}

void lio_write_end(void) {
  // A fault found from the flags is reported before anything of the
  // statement is shown. The statement shows nothing before its end, so this
  // one check also stands for one at its start.
  check_fp_faults();
  // The record under construction is the statement's last, shown even when
  // it is empty.
  if (g_out.count == 1) {
    show_record(g_out.records[0]);
  } else {
    show_records_and_release();
  }
  g_out.count = 1;
}
