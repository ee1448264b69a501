// Input statements on arbitrary bytes, through the in-memory stream seam.
//
// The first bytes of a fuzz input choose how the run is set up, the rest is
// what standard input delivers:
//
//   byte 0   bit 0: standard input is a console
//            bit 1: standard output is a console (one shared unit when both)
//            bit 2: reads fail, instead of ending the input, after the data
//            bit 3: every LF ends a read chunk, as typed lines do
//            bit 4: the byte 0xFF ends a read chunk and is dropped, so that
//                   two in a row make a read of nothing
//            bits 5-6: the input statements: ordinary ones (0), ones whose
//                   outcome the program handles dropping the rest of their
//                   line (1) or keeping it (2), or both of these in turn (3)
//   byte 1   longest read chunk, 0 for no limit
//   byte 2   number of operations n (taken modulo kMaxOps + 1)
//   n bytes  the operations (see run_operations)
//   rest     the input data
//
// Every run must keep these invariants, whatever the bytes: no crash or
// undefined behaviour (the sanitizers see to that), a report on standard
// error exactly when the process ended with code 1, in the report's exact
// shape and with an error number the item in progress can raise; reals stored
// are finite values of their precision; character variables and texts hold
// only bytes of the input (and blanks); no trapped floating-point flag is
// raised; output lines stay within a record; and the same input gives the
// same run twice. Statements whose outcome the program handles never report
// or end the run; each outcome is an input report's number or 0, counts at
// most the statement's items, and after the end of the input or a failed
// read every later statement that has an item meets the same again.
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "fake_streams.h"
#include "fuzz_check.h"
#include "listio.h"

namespace {

using lio::fuzzing::escaped;

constexpr size_t kMaxOps = 24;
constexpr int kCharMax = 8;
// Bytes after each character variable that must stay untouched.
constexpr int kCharGuard = 8;
constexpr size_t kRecordRoom = 79;
constexpr unsigned char kChunkBreak = 0xff;

// What is in progress when the process ends: it bounds the error numbers
// that can be raised.
enum class Step { kNone, kInt, kReal, kChar, kEnd, kWrite };

enum class Statements { kReporting, kDropping, kKeeping, kBoth };

struct Plan {
  lio::testing::FakeSetup setup;
  Statements statements = Statements::kReporting;
  std::vector<uint8_t> ops;
  std::string data;
};

// Every item has a variable of its own, indexed by its operation, so that
// what each variable holds can be judged on its own.
struct Variables {
  int32_t ints[kMaxOps] = {};
  int64_t int8s[kMaxOps] = {};
  float reals[kMaxOps] = {};
  double real8s[kMaxOps] = {};
  char chars[kMaxOps][kCharMax + kCharGuard] = {};
  int32_t char_lengths[kMaxOps] = {};

  bool operator==(const Variables& other) const {
    return std::memcmp(this, &other, sizeof *this) == 0;
  }
};

// A statement whose outcome the program handles: its outcome and items.
struct Handled {
  lio_read_status status;
  int items;
};

struct Outcome {
  lio::testing::FakeRun run;
  Variables vars;
  std::string texts[kMaxOps];
  std::vector<Handled> handled;
  Step step = Step::kNone;
  int fp_flags = 0;
};

Plan plan_of(const uint8_t* bytes, size_t size) {
  Plan plan;
  size_t at = 0;
  auto next = [&]() -> uint8_t { return at < size ? bytes[at++] : 0; };
  uint8_t flags = next();
  size_t longest = next();
  size_t count = next() % (kMaxOps + 1);
  for (size_t i = 0; i < count; ++i) plan.ops.push_back(next());
  if (at < size) {
    plan.data.assign(reinterpret_cast<const char*>(bytes + at), size - at);
  }

  plan.setup.input_is_console = flags & 1;
  plan.setup.output_is_console = flags & 2;
  plan.setup.read_fails = flags & 4;
  plan.statements = static_cast<Statements>((flags >> 5) & 3);
  bool split_lines = flags & 8;
  bool breaks = flags & 16;
  std::string chunk;
  auto close_chunk = [&] {
    plan.setup.input.push_back(chunk);
    chunk.clear();
  };
  for (unsigned char c : plan.data) {
    if (breaks && c == kChunkBreak) {
      close_chunk();
      continue;
    }
    chunk += static_cast<char>(c);
    if ((split_lines && c == '\n') || (longest != 0 && chunk.size() == longest))
      close_chunk();
  }
  if (!chunk.empty()) close_chunk();
  return plan;
}

// Texts of the output statements: long enough to need several records.
constexpr char kText[] =
    "Unesi brojeve, pa jos nekoliko reci da bi red bio dugacak i presao "
    "granicu od sedamdeset i devet kolona.";

void to_text(void* context, const char* text, size_t length) {
  static_cast<std::string*>(context)->assign(text, length);
}

// Opens and ends the input statements of one run, of the kinds its plan
// names, keeping the outcome of those that store one.
class InputStatements {
 public:
  InputStatements(Statements kinds, Outcome& outcome)
      : kinds_(kinds), outcome_(outcome) {}

  void begin() {
    items_ = 0;
    if (kinds_ == Statements::kReporting) return lio_read_begin();
    const bool keep = kinds_ == Statements::kKeeping ||
                      (kinds_ == Statements::kBoth && ++opened_ % 2 == 0);
    lio_try_read_begin(&status_,
                       keep ? LIO_KEEP_LINE_REST : LIO_DROP_LINE_REST);
  }
  void item() { ++items_; }
  void end() {
    lio_read_end();
    if (kinds_ != Statements::kReporting) {
      outcome_.handled.push_back({status_, items_});
    }
  }

 private:
  Statements kinds_;
  Outcome& outcome_;
  lio_read_status status_{};
  int items_ = 0;
  int opened_ = 0;
};

// Runs the operations as statements. Op bits 0-2: 0-1 integer item, 2-3 real
// item (of 64 bits when bit 7 is set), 4-5 character item of length 1 +
// bits 3-5 (a text of any length when bit 7 is set), 6 a new input
// statement, 7 an output statement (bits 3-4: text length in steps of 30;
// then the latest integer and real read, of 64 bits when bit 5 is set)
// followed by a new input statement.
void run_operations(const std::vector<uint8_t>& ops, Outcome& o,
                    InputStatements& input) {
  Variables& vars = o.vars;
  Step& step = o.step;
  size_t last_int = 0, last_real = 0;
  input.begin();
  for (size_t i = 0; i < ops.size(); ++i) {
    const uint8_t op = ops[i];
    const bool wide = (op & 0x80) != 0;
    switch (op & 7) {
      case 0:
      case 1:
        step = Step::kInt;
        input.item();
        wide ? lio_read_int8(&vars.int8s[i]) : lio_read_int4(&vars.ints[i]);
        last_int = i;
        break;
      case 2:
      case 3:
        step = Step::kReal;
        input.item();
        wide ? lio_read_real8(&vars.real8s[i]) : lio_read_real4(&vars.reals[i]);
        last_real = i;
        break;
      case 4:
      case 5:
        step = Step::kChar;
        input.item();
        if (wide) {
          lio_read_text(to_text, &o.texts[i]);
          break;
        }
        vars.char_lengths[i] = 1 + ((op >> 3) & 7);
        lio_read_char(vars.chars[i], vars.char_lengths[i]);
        break;
      case 6:
        step = Step::kEnd;
        input.end();
        input.begin();
        break;
      default: {
        step = Step::kEnd;
        input.end();
        step = Step::kWrite;
        lio_write_begin();
        lio_write_text(kText, static_cast<int32_t>(30 * ((op >> 3) & 3)));
        if ((op & 0x20) != 0) {
          lio_write_int8(vars.int8s[last_int]);
          lio_write_real8(vars.real8s[last_real]);
        } else {
          lio_write_int4(vars.ints[last_int]);
          lio_write_real4(vars.reals[last_real]);
        }
        lio_write_end();
        input.begin();
        break;
      }
    }
    step = Step::kNone;
  }
  step = Step::kEnd;
  input.end();
  step = Step::kNone;
}

Outcome run_once(const Plan& plan) {
  Outcome outcome;
  std::feclearexcept(FE_ALL_EXCEPT);
  outcome.run = lio::testing::run_fake(plan.setup, [&] {
    InputStatements input(plan.statements, outcome);
    run_operations(plan.ops, outcome, input);
  });
  outcome.fp_flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  return outcome;
}

// The text of the input report `number`, null for a number no input
// statement reports.
const char* message_of(int number) {
#define LIO_INPUT_REPORT_TEXT(name, report_number, kind, text) \
  if (kind == LIO_KIND_READ && report_number == number) return text;
  LIO_REPORTS(LIO_INPUT_REPORT_TEXT)
#undef LIO_INPUT_REPORT_TEXT
  return nullptr;
}

// Whether the step in progress can raise `number` at all.
bool can_raise(Step step, int number, const Plan& plan) {
  switch (number) {
    // Only a console line overflows the buffer.
    case LIO_F6407_TERMINAL_BUFFER_OVERFLOW:
      return plan.setup.input_is_console && step != Step::kWrite;
    case LIO_F6500_READ_FAILED:
      return plan.setup.read_fails && step != Step::kWrite;
    case LIO_F6501_END_OF_FILE:
      return step != Step::kWrite;
    case LIO_F6102_REAL_INDEFINITE:
    case LIO_F6103_INVALID_REAL:
    case LIO_F6104_REAL_OVERFLOW:
      return step == Step::kReal;
    case LIO_F6504_INVALID_NUMBER:
      return step == Step::kInt || step == Step::kReal;
    default:  // integer syntax, also of repeat counts
      return step == Step::kInt || step == Step::kReal || step == Step::kChar;
  }
}

void check_report(const Outcome& o, const Plan& plan) {
  const std::string& err = o.run.err;
  static constexpr char kHead[] = "\r\nrun-time error F";
  static constexpr char kUnit[] = ": READ(CON)\r\n- ";
  const size_t head = sizeof kHead - 1;
  const size_t unit = sizeof kUnit - 1;
  FUZZ_REQUIRE(err.size() > head + 4 + unit && err.compare(0, head, kHead) == 0,
               "report: " + escaped(err));
  int number = 0;
  for (size_t i = head; i < head + 4; ++i) {
    FUZZ_REQUIRE(err[i] >= '0' && err[i] <= '9', "report: " + escaped(err));
    number = number * 10 + (err[i] - '0');
  }
  const char* text = message_of(number);
  FUZZ_REQUIRE(text != nullptr, "unexpected error number in " + escaped(err));
  std::string expected =
      std::string(kHead) + std::to_string(number) + kUnit + text + "\r\n";
  FUZZ_REQUIRE(err == expected, "report: " + escaped(err));
  FUZZ_REQUIRE(can_raise(o.step, number, plan),
               "error " + std::to_string(number) + " from step " +
                   std::to_string(static_cast<int>(o.step)));
}

void check_variables(const Outcome& o, const Plan& plan) {
  for (float r : o.vars.reals) {
    FUZZ_REQUIRE(std::isfinite(r) && std::fabs(r) <= 3.40282347e38f,
                 "real stored: " + std::to_string(r));
  }
  for (double r : o.vars.real8s) {
    FUZZ_REQUIRE(std::isfinite(r), "double stored: " + std::to_string(r));
  }
  bool in_input[256] = {};
  for (unsigned char c : plan.data) in_input[c] = true;
  for (const std::string& text : o.texts) {
    for (unsigned char c : text) {
      FUZZ_REQUIRE(in_input[c], "text holds " + escaped(text));
    }
  }
  in_input[static_cast<unsigned char>(' ')] = true;
  for (size_t i = 0; i < kMaxOps; ++i) {
    const char* var = o.vars.chars[i];
    const int length = o.vars.char_lengths[i];
    const std::string held(var, kCharMax + kCharGuard);
    // An item changes its whole variable or none of it, and nothing beyond.
    bool untouched = true;
    for (int k = 0; k < length; ++k) untouched = untouched && var[k] == 0;
    for (int k = 0; k < kCharMax + kCharGuard; ++k) {
      const bool inside = k < length && !untouched;
      FUZZ_REQUIRE(
          inside ? in_input[static_cast<unsigned char>(var[k])] : var[k] == 0,
          "character variable of length " + std::to_string(length) + " holds " +
              escaped(held));
    }
  }
}

// Each record shows at most its room; CR LF only ever ends a record.
void check_output(const Outcome& o) {
  const std::string& out = o.run.out;
  size_t start = 0;
  for (;;) {
    size_t end = out.find("\r\n", start);
    size_t line = (end == std::string::npos ? out.size() : end) - start;
    FUZZ_REQUIRE(line <= kRecordRoom, "output line too long: " + escaped(out));
    if (end == std::string::npos) break;
    start = end + 2;
  }
}

// The outcomes of statements that store one: nothing is ever reported, each
// outcome is a report an input statement gives, or 0, and the end of the
// input and a failed read are final.
void check_handled(const Outcome& o, const Plan& plan) {
  if (plan.statements == Statements::kReporting) return;
  FUZZ_REQUIRE(!o.run.exited && o.run.err.empty(),
               "a handled statement reported: " + escaped(o.run.err));
  int32_t final_report = 0;
  for (const Handled& h : o.handled) {
    const int32_t report = h.status.report;
    FUZZ_REQUIRE(report == 0 || message_of(report) != nullptr,
                 "outcome " + std::to_string(report));
    FUZZ_REQUIRE(h.status.count >= 0 && h.status.count <= h.items,
                 "count " + std::to_string(h.status.count) + " of " +
                     std::to_string(h.items));
    if (final_report != 0 && h.items != 0) {
      FUZZ_REQUIRE(report == final_report, "outcome " + std::to_string(report) +
                                               " after " +
                                               std::to_string(final_report));
    }
    if (report == LIO_F6501_END_OF_FILE || report == LIO_F6500_READ_FAILED) {
      final_report = report;
    }
  }
}

void check(const Outcome& o, const Plan& plan) {
  check_handled(o, plan);
  const lio::testing::FakeRun& run = o.run;
  FUZZ_REQUIRE(!run.exited || run.exit_code == 1,
               "exit code " + std::to_string(run.exit_code));
  FUZZ_REQUIRE(
      run.exited == !run.err.empty(),
      std::string(run.exited ? "exit without report" : "report without exit") +
          ": " + escaped(run.err));
  if (run.exited) check_report(o, plan);
  FUZZ_REQUIRE(o.fp_flags == 0,
               "floating-point flags raised: " + std::to_string(o.fp_flags));
  check_variables(o, plan);
  check_output(o);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Plan plan = plan_of(data, size);
  const Outcome first = run_once(plan);
  check(first, plan);
  // No state may outlive a run: the same input must give the same run.
  const Outcome second = run_once(plan);
  FUZZ_REQUIRE(
      first.run.out == second.run.out && first.run.err == second.run.err &&
          first.run.exited == second.run.exited && first.vars == second.vars &&
          std::equal(std::begin(first.texts), std::end(first.texts),
                     std::begin(second.texts)),
      "second run differs: " + escaped(second.run.out) + " / " +
          escaped(second.run.err));
  return 0;
}
