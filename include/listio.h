// listio: console list I/O for small interactive programs.
//
// A program is one main routine, `lio_main`, run inside the frame: the frame
// sets up the process and the console units, calls `lio_main`, and ends the
// process with its return value. The program talks to the console only
// through statements, one open at a time:
//
//   output:  lio_write_begin, item operations, lio_write_end
//   input:   lio_read_begin (or lio_try_read_begin), one item operation per
//            variable, lio_read_end
//   STOP:    lio_stop
//
// C++ programs can use listio.hpp instead: the same statements as single
// calls, with texts measured by the compiler.
//
// Failures never return: an input or output fault and a trapped arithmetic
// fault are reported on standard error and end the process with exit code 1.
// The one exception is an input statement opened by lio_try_read_begin,
// which stores its input faults as its outcome for the program to handle.
// After an input or output report the process ends through the C library's
// exit, as after STOP or a return from lio_main; after an arithmetic fault it
// ends at once, without the C library's exit handlers (atexit), since nothing
// of the program is to run after its fault.
//
// What lio_init (run by the frame before lio_main) changes for the whole
// process:
//   - SIGFPE (on Windows, a vectored exception handler for the same faults):
//     a handler is installed that reports the arithmetic fault (M6101,
//     M6103, M6104 below) and ends the process with exit code 1; and SIGFPE
//     is unblocked, should the parent have started the process with it
//     blocked.
//   - SIGPIPE and SIGXFSZ: ignored, so that a closed pipe on standard output
//     or a file at its size limit ends no run by a signal, but fails the
//     write (reported as a full device at the size limit).
//   - Floating-point traps: invalid operation, division by zero and overflow
//     trap (raise SIGFPE) where the hardware takes the trap enables (see
//     below); the pending exception flags are cleared.
//   - x87 precision control (x86 only): set to a 53-bit significand, so that
//     x87 arithmetic rounds as double arithmetic does.
//
// Arithmetic faults (invalid operation, divide by zero, overflow) are trapped
// where they happen, so that nothing of the program runs after one. On x86
// the x87 unit (long double arithmetic, and all arithmetic of a 32-bit build
// without SSE) takes a trapped fault only at its next waiting instruction:
// every statement boundary (below) waits for it, so that such a fault, an
// overflowing assignment of a long double to a float among them, is
// reported before the next statement shows or reads anything. Where the
// hardware does not take the trap enables (most 64-bit Arm cores, and some
// emulators), or when the library is built with LISTIO_FP_DETECTION=flags,
// they are found from the sticky exception flags instead, at each statement
// boundary (the end of an output statement, before any of its records is
// shown; the start of an input statement; STOP) and in the end step. What
// that mode promises: a fault is still reported, with the same report and
// exit code, and no statement after it shows or reads anything; when several
// flags are up, divide by zero is reported before overflow before invalid,
// which names the first fault of the usual chains. What it cannot promise:
// the program's own computation goes on from the fault to the next
// statement, so a loop with no statement in it may run on with a
// not-a-number or an infinity (to its end, or forever), and a program that
// clears the flags itself hides its faults.
//
// The conversions between values and texts assume the rounding direction the
// environment starts with, round to nearest; debug builds check it.
#ifndef LISTIO_LISTIO_H
#define LISTIO_LISTIO_H

#include <stddef.h>
#include <stdint.h>

// The release, also returned by lio_version() for the library actually
// linked.
#define LISTIO_VERSION_MAJOR 1
#define LISTIO_VERSION_MINOR 1
#define LISTIO_VERSION_PATCH 0
#define LISTIO_VERSION                                         \
  (LISTIO_VERSION_MAJOR * 10000 + LISTIO_VERSION_MINOR * 100 + \
   LISTIO_VERSION_PATCH)

#ifdef __cplusplus
#define LIO_NORETURN [[noreturn]]
extern "C" {
#else
#define LIO_NORETURN _Noreturn
#endif

// The kind of statement a report names: "F... READ(CON)", "F... WRITE(CON)"
// for input and output statements, "M... MATH" for an arithmetic fault.
typedef enum lio_kind {
  LIO_KIND_READ,
  LIO_KIND_WRITE,
  LIO_KIND_MATH,
} lio_kind;

// Every report the library gives, one row each: name, number, kind and the
// text shown under the report's first line. A report is written to standard
// error as
//
//   CR LF "run-time error " F|M number ": READ(CON)" | ": WRITE(CON)" |
//   ": MATH" CR LF "- " text CR LF
//
// and ends the process with exit code 1.
#define LIO_REPORTS(X)                                                        \
  /* Input: a value text that is not what its variable takes. */              \
  X(F6100_INTEGER_OVERFLOW, 6100, LIO_KIND_READ, "INTEGER overflow on input") \
  X(F6101_INVALID_INTEGER, 6101, LIO_KIND_READ, "invalid INTEGER")            \
  X(F6102_REAL_INDEFINITE, 6102, LIO_KIND_READ,                               \
    "REAL indefinite ( uninitialized or previous error )")                    \
  X(F6103_INVALID_REAL, 6103, LIO_KIND_READ, "invalid REAL")                  \
  X(F6104_REAL_OVERFLOW, 6104, LIO_KIND_READ, "REAL math overflow")           \
  X(F6302_MULTIPLE_RADIX, 6302, LIO_KIND_READ, "multiple radix specifiers")   \
  X(F6303_ILLEGAL_RADIX, 6303, LIO_KIND_READ, "illegal radix specifier")      \
  X(F6502_REPEAT_NOT_POSITIVE, 6502, LIO_KIND_READ,                           \
    "positive integer expected in repeat field")                              \
  X(F6503_MULTIPLE_REPEAT, 6503, LIO_KIND_READ, "multiple repeat field")      \
  X(F6504_INVALID_NUMBER, 6504, LIO_KIND_READ, "invalid number in input")     \
  /* Input: the stream. */                                                    \
  X(F6407_TERMINAL_BUFFER_OVERFLOW, 6407, LIO_KIND_READ,                      \
    "terminal buffer overflow")                                               \
  X(F6500_READ_FAILED, 6500, LIO_KIND_READ,                                   \
    "file not open for reading or file locked")                               \
  X(F6501_END_OF_FILE, 6501, LIO_KIND_READ, "end of file encountered")        \
  /* Output: the stream. */                                                   \
  X(F6421_WRITE_REFUSED, 6421, LIO_KIND_WRITE,                                \
    "file read-only or locked against writing")                               \
  X(F6422_NO_SPACE, 6422, LIO_KIND_WRITE, "no space left on device")          \
  /* Arithmetic faults of the program (trapped, see lio_init above). */       \
  X(M6101_INVALID, 6101, LIO_KIND_MATH, "floating-point error: invalid")      \
  X(M6103_DIVIDE_BY_ZERO, 6103, LIO_KIND_MATH,                                \
    "floating-point error: divide by zero")                                   \
  X(M6104_OVERFLOW, 6104, LIO_KIND_MATH, "floating-point error: overflow")

// A report's value holds its kind and number, kind * 10000 + number, so that
// F6103 and M6103 differ while an input report's value is its number.
#define LIO_REPORT_VALUE(kind, number) ((kind)*10000 + (number))

typedef enum lio_report_id {
#define LIO_REPORT_ENUMERATOR(name, number, kind, text) \
  LIO_##name = LIO_REPORT_VALUE(kind, number),
  LIO_REPORTS(LIO_REPORT_ENUMERATOR)
#undef LIO_REPORT_ENUMERATOR
} lio_report_id;

// LISTIO_VERSION of the library linked.
int lio_version(void);

// The program's main routine, defined by the program. Its return value is the
// exit code.
int lio_main(void);

// Output statement. Items are laid out into records (lines) of at most 79
// characters: a text that reaches the end of a record goes on in the next, a
// number that does not fit starts a new record. Numbers are right-justified
// in fields of 11 columns (int4), 20 (int8), 15 (real4) and 24 (real8), with
// a blank between two numbers. The records are shown when the statement
// ends.
//
// A real8 item is the shortest decimal that reads back as the same double
// (of equally short ones, the nearest): fixed form with at least one digit
// after the point when 1e-4 <= |value| < 1e16 ("2.0", "0.0001"), else
// d.ddd, E, a sign and two or three exponent digits ("1.0E+16", "5.0E-324");
// "-0.0" for negative zero. Infinities and not-a-numbers are shown as the
// real4 item shows them; a signalling not-a-number raises the
// invalid-operation fault.
void lio_write_begin(void);
void lio_write_text(const char* text, int32_t length);
void lio_write_int4(int32_t value);
void lio_write_real4(float value);
void lio_write_int8(int64_t value);
void lio_write_real8(double value);
void lio_write_end(void);

// Input statement. A character variable of `length` bytes gets the value's
// first `length` characters, padded with blanks; no NUL is added. A null
// value leaves any variable unchanged.
//
// An int8 variable takes the integers of an int4 one in its own range; a
// radix form is a bit pattern of 64 bits ("16#FFFFFFFF" is 4294967295 there,
// -1 in an int4). A real8 variable takes the decimal's nearest double,
// however many digits it has; F6102 when that is an infinity.
//
// Every input statement that lio_read_begin opens drops the rest of the
// last line it read.
void lio_read_begin(void);
void lio_read_int4(int32_t* variable);
void lio_read_real4(float* variable);
void lio_read_char(char* variable, int32_t length);
void lio_read_int8(int64_t* variable);
void lio_read_real8(double* variable);
void lio_read_end(void);

// A text variable: the whole value, however long (a word, or a quoted text
// with its quotes taken off and a doubled quote standing for one, continued
// across lines), handed to `sink` once, during this item operation, with
// `context` as passed. A null value (an empty quoted text '' among them)
// does not call it, so the variable is left as it was. The text stays valid
// until `sink` returns; it holds no NUL of its own making. The library grows
// its own buffer for a long text and ends the process with abort() when
// memory runs out.
typedef void (*lio_text_sink)(void* context, const char* text, size_t length);
void lio_read_text(lio_text_sink sink, void* context);

// An input statement whose outcome the program handles: opened by
// lio_try_read_begin instead of lio_read_begin, with the same item
// operations, and ended by lio_read_end, which stores the outcome in
// `*outcome` (which must stay valid until then). Such a statement reports
// nothing and never ends the process on its own; what it does for each
// outcome:
//
//   report 0: every variable was served, or a slash ended the list, or null
//     values left some unchanged.
//   report LIO_F6501_END_OF_FILE: the input ended before every variable was
//     served; those served keep their new values. Every later input
//     statement meets the end again without reading (an ordinary one reports
//     F6501), on a terminal too, and the output goes on at the start of a
//     line.
//   report LIO_F6500_READ_FAILED: a read failed; final like the end.
//   report LIO_F6407_TERMINAL_BUFFER_OVERFLOW: a typed line was too long; the
//     whole line is discarded and the next statement waits for a new one.
//   any other report number (6100, 6101, 6103, 6502, ...): a bad value. The
//     variables before it keep their new values, it and those after it their
//     old ones.
//
// `count` is how many variables were given a value; a null value or a
// variable skipped after a slash is not counted.
//
// `rest` says what happens to the rest of the statement's last line:
//
//   LIO_DROP_LINE_REST: dropped, as by every ordinary statement. After a bad
//     value the rest of its line is dropped, so the next statement starts on
//     a new line (a bad value that ended at its line end drops nothing more).
//   LIO_KEEP_LINE_REST: kept for the next statement, so that values typed
//     several to a line are taken one statement at a time, as they would be
//     by one statement. A repeat count not used up carries over to the next
//     statement; a slash ends only the statement that meets it. Kept values
//     survive output statements written in between; the line end such output
//     owes on a terminal is written before the program waits for a new line.
//     A bad value skips that value alone (a repeated one with all its
//     repeats): the next statement goes on after it. An ordinary statement
//     after kept values takes them too, and drops the rest of its last line.
typedef struct lio_read_status {
  int32_t report;  // 0, or the number of the report an ordinary statement
                   // would have given (a value of lio_report_id)
  int32_t count;   // variables given a value
} lio_read_status;

typedef enum lio_line_rest {
  LIO_DROP_LINE_REST,
  LIO_KEEP_LINE_REST,
} lio_line_rest;

void lio_try_read_begin(lio_read_status* outcome, lio_line_rest rest);

// STOP: ends any owed line, writes `text` (`length` bytes; the default text
// when `text` is null) and its CR LF, and ends the process with exit code 0.
LIO_NORETURN void lio_stop(const char* text, int32_t length);

// ---------------------------------------------------------------------------
// The frame's own operations: not for programs.
//
// The frame (listio::main, or a program's own main that does the same) calls
// lio_init before lio_main and lio_at_exit after it. The others are the
// frame's reporting, called from inside the library.
// ---------------------------------------------------------------------------

// The trapped floating-point conditions, as the SIGFPE handler tells them.
typedef enum lio_fp_condition {
  LIO_FP_INVALID,
  LIO_FP_DIVIDE_BY_ZERO,
  LIO_FP_OVERFLOW,
} lio_fp_condition;

// Sets up the process (see the list at the top) and the console units.
void lio_init(void);
// Reports `report` and ends the process with exit code 1.
LIO_NORETURN void lio_run_error(lio_report_id report);
// Reports the arithmetic fault `condition`, runs the end step and ends the
// process at once with exit code 1, without the C library's exit handlers.
LIO_NORETURN void lio_fp_fault(lio_fp_condition condition);
// Writes the report `report` to standard error, naming `unit_name` for input
// and output reports; the process goes on.
void lio_report(lio_report_id report, const char* unit_name);
// The end step: ends a line still owed its CR LF. It runs once, whichever way
// the program ends through the frame (return from lio_main, STOP, a report).
void lio_at_exit(void);

#ifdef __cplusplus
}
#endif

#endif
