// Input statements whose outcome the program handles, and the items of
// release 1.1 (64-bit integers, doubles, texts of any length), run as small
// scripts of statements through the test streams.
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "fake_streams.h"
#include "gtest/gtest.h"
#include "listio.h"
#include "report_code.h"

namespace {

using lio::testing::FakeRun;
using lio::testing::FakeSetup;
using lio::testing::report_code;
using lio::testing::run_fake;

// Each variable starts at a value no row produces, so "unchanged" shows.
struct Variables {
  int32_t i = 777;
  int64_t l = 777;
  float r = 777.0f;
  double d = 777.0;
  char c[4] = {'#', '#', '#', '#'};
  std::string s = "#";
};

void to_text(void* context, const char* text, size_t length) {
  static_cast<std::string*>(context)->assign(text, length);
}

template <typename Number>
std::string show(Number value) {
  char text[40];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// Reads one variable of the kind `item` names and renders it afterwards.
class Item {
 public:
  explicit Item(char kind) : kind_(kind) {}

  void read() {
    switch (kind_) {
      case 'i':
        return lio_read_int4(&v_.i);
      case 'l':
        return lio_read_int8(&v_.l);
      case 'r':
        return lio_read_real4(&v_.r);
      case 'd':
        return lio_read_real8(&v_.d);
      case 'c':
        return lio_read_char(v_.c, 4);
      default:
        return lio_read_text(to_text, &v_.s);
    }
  }

  std::string shown() const {
    switch (kind_) {
      case 'i':
        return show(v_.i);
      case 'l':
        return show(v_.l);
      case 'r':
        return show(v_.r);
      case 'd':
        return show(v_.d);
      case 'c':
        return std::string(v_.c, 4);
      default:
        return "'" + v_.s + "'";
    }
  }

 private:
  char kind_;
  Variables v_;
};

// Runs a script of statements separated by ';', each a letter and its
// items: "T" lio_try_read_begin dropping the rest of the line, "K" keeping
// it, "R" an ordinary statement, "W" an output statement of the text "w".
// Items: i int4, l int8, r real4, d real8, c char[4], s text. Renders each
// input statement as its variables, "(1,777)", after "report:count " for
// the statements that store an outcome, and a report that ended the run as
// "E<number>".
std::string run_script(const FakeSetup& setup, const std::string& script,
                       FakeRun* seen = nullptr) {
  std::vector<std::string> shown;
  FakeRun run = run_fake(setup, [&] {
    size_t at = 0;
    while (at < script.size()) {
      size_t end = script.find(';', at);
      if (end == std::string::npos) end = script.size();
      std::string statement = script.substr(at, end - at);
      at = end + 1;
      while (!statement.empty() && statement.front() == ' ') {
        statement.erase(0, 1);
      }
      const char kind = statement[0];
      if (kind == 'W') {
        lio_write_begin();
        lio_write_text("w", 1);
        lio_write_end();
        continue;
      }
      std::vector<Item> items;
      for (char c : statement.substr(1)) {
        if (c != ' ') items.emplace_back(c);
      }
      lio_read_status status{-1, -1};
      if (kind == 'R') {
        lio_read_begin();
      } else {
        lio_try_read_begin(
            &status, kind == 'K' ? LIO_KEEP_LINE_REST : LIO_DROP_LINE_REST);
      }
      for (Item& item : items) item.read();
      lio_read_end();
      std::string text =
          kind == 'R' ? ""
                      : show(status.report) + ":" + show(status.count) + " ";
      text += "(";
      for (size_t k = 0; k < items.size(); ++k) {
        text += (k == 0 ? "" : ",") + items[k].shown();
      }
      shown.push_back(text + ")");
    }
  });
  if (run.exited) shown.push_back("E" + report_code(run.err).substr(1));
  if (seen != nullptr) *seen = run;
  std::string all;
  for (const std::string& s : shown) all += (all.empty() ? "" : " ") + s;
  return all;
}

struct Row {
  std::vector<std::string> lines;  // typed lines, each with its Enter
  std::string script;
  std::string expected;
};

// Every row runs redirected (all lines in one read) and, unless a line is
// longer than a console takes, on a console (a line a read).
void check_rows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    bool fits_console = true;
    for (const std::string& line : row.lines) {
      fits_console = fits_console && line.size() <= 131;
    }
    for (bool console : {false, true}) {
      if (console && !fits_console) continue;
      FakeSetup setup;
      setup.input_is_console = console;
      setup.output_is_console = console;
      if (console) {
        setup.input = row.lines;
      } else {
        std::string all;
        for (const std::string& line : row.lines) all += line;
        setup.input = {all};
      }
      FakeRun run;
      EXPECT_EQ(run_script(setup, row.script, &run), row.expected)
          << row.script << " over " << ::testing::PrintToString(row.lines)
          << (console ? " on a console" : " redirected");
      // The library writes nothing for an outcome.
      if (row.expected.find('E') == std::string::npos) {
        EXPECT_EQ(run.err, "") << row.script;
      }
    }
  }
}

const std::string kLong300(300, '9');

TEST(TryRead, Outcomes) {
  check_rows({
      {{"5\n"}, "T i", "0:1 (5)"},
      // A slash ends the list, null values leave variables alone: ok, and
      // only the values given are counted.
      {{"1 / 2\n"}, "T ii", "0:1 (1,777)"},
      {{"1,,3\n"}, "T iii", "0:2 (1,777,3)"},
      {{"''\n"}, "T s", "0:0 ('#')"},
      // The end of input: those served keep their values, and every later
      // statement meets the end again, an ordinary one as its report.
      {{"1\n"}, "T ii; T i; R i", "6501:1 (1,777) 6501:0 (777) E6501"},
      {{}, "T i; T i", "6501:0 (777) 6501:0 (777)"},
      {{"\n", " \n"}, "T c", "6501:0 (####)"},
      // A bad value: those before it keep their new values, it and those
      // after it their old ones, and the rest of its line is dropped.
      {{"1 x 3\n", "4\n"}, "T iii; T i", "6101:1 (1,777,777) 0:1 (4)"},
      {{"1.5 2\n", "4\n"}, "T ri; T i", "0:2 (1.5,2) 0:1 (4)"},
      {{"2 1e39 3\n", "4\n"}, "T rrr; T i", "6104:1 (2,777,777) 0:1 (4)"},
      // A bad value that ended at its line end drops nothing more.
      {{"1 x\n", "4\n"}, "T ii; T i", "6101:1 (1,777) 0:1 (4)"},
      {{"'q'\n", "4\n"}, "T i; T i", "6504:0 (777) 0:1 (4)"},
      // Faults found inside a value: the rest of the line goes.
      {{"0*5 6\n", "7\n"}, "T i; T i", "6502:0 (777) 0:1 (7)"},
      {{"2*3*4 6\n", "7\n"}, "T i; T i", "6503:0 (777) 0:1 (7)"},
      {{kLong300 + " 6\n", "7\n"}, "T i; T i", "6101:0 (777) 0:1 (7)"},
      {{"(" + kLong300 + ") 6\n", "7\n"}, "T d; T i", "6504:0 (777) 0:1 (7)"},
      {{"16#G\n", "99999999999\n", "1#1\n", "2#1#1\n", "8\n"},
       "T i; T i; T i; T i; T i",
       "6101:0 (777) 6100:0 (777) 6303:0 (777) 6302:0 (777) 0:1 (8)"},
      // A bad value on the last line leaves the end to the next statement.
      {{"x\n"}, "T i; T i; R i", "6101:0 (777) 6501:0 (777) E6501"},
  });
}

TEST(TryRead, CtrlZLineIsTheEnd) {
  // Typed as Ctrl-Z and Enter on a console, redirected with its CR LF.
  FakeSetup redirected;
  redirected.input = {"7\n\x1a\r\n8\n"};
  EXPECT_EQ(run_script(redirected, "T i; T i; T i"),
            "0:1 (7) 6501:0 (777) 6501:0 (777)");
  FakeSetup console;
  console.input_is_console = true;
  console.output_is_console = true;
  console.input = {"7\n", "\x1a\n", "8\n"};
  EXPECT_EQ(run_script(console, "K i; K i; K i"),
            "0:1 (7) 6501:0 (777) 6501:0 (777)");
}

TEST(TryRead, FailedReadIsFinal) {
  for (bool console : {false, true}) {
    FakeSetup setup;
    setup.input_is_console = console;
    setup.output_is_console = console;
    setup.input = {"1\n"};
    setup.read_fails = true;
    FakeRun run;
    EXPECT_EQ(run_script(setup, "T ii; T i; K i; R i", &run),
              "6500:1 (1,777) 6500:0 (777) 6500:0 (777) E6500");
    // Read once after the line: the failure is met again without reading.
    EXPECT_EQ(run.out_at_read.size(), 2u);
  }
}

TEST(TryRead, EndOfInputOnATerminalIsNotReadAgain) {
  // The end-of-input key, then a line the program must never see.
  FakeSetup setup;
  setup.input_is_console = true;
  setup.output_is_console = true;
  setup.input = {"", "5\n"};
  FakeRun run;
  EXPECT_EQ(run_script(setup, "W; T i; W; K i; R i", &run),
            "6501:0 (777) 6501:0 (777) E6501");
  EXPECT_EQ(run.out_at_read.size(), 1u);
  // The line end owed before the user typed, then the output at the start
  // of the line the end of input left, and the line end the next statement
  // owes it; the end leaves nothing more owed.
  EXPECT_EQ(run.out, "w\r\nw\r\n");
}

TEST(TryRead, OverlongConsoleLineIsDiscardedWhole) {
  FakeSetup setup;
  setup.input_is_console = true;
  setup.output_is_console = true;
  setup.input = {std::string(131, '1') + "\n", "6\n"};
  setup.typed_after_discard = {"7 8\n"};
  FakeRun run;
  EXPECT_EQ(run_script(setup, "W; T i; W; T i", &run), "6407:0 (777) 0:1 (7)");
  EXPECT_TRUE(run.input_discarded);
  // The typed line's Enter began a new line: the next output starts there,
  // and the next statement still ends it before the user types again.
  EXPECT_EQ(run.out, "w\r\nw\r\n");
  ASSERT_EQ(run.out_at_read.size(), 2u);
  EXPECT_EQ(run.out_at_read[1], "w\r\nw\r\n");
}

TEST(TryRead, AskAgainOnATerminal) {
  // A prompt, a bad value, the program's own line, and the value asked
  // again: the library writes nothing of its own, and every line the user
  // types starts on a fresh line.
  FakeSetup setup;
  setup.input_is_console = true;
  setup.output_is_console = true;
  setup.input = {"abc 5\n", "5\n"};
  FakeRun run;
  EXPECT_EQ(run_script(setup, "W; T r; W; T r", &run), "6103:0 (777) 0:1 (5)");
  EXPECT_EQ(run.out, "w\r\nw\r\n");
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(run.out_at_read.size(), 2u);
  EXPECT_EQ(run.out_at_read[0], "w\r\n");
  EXPECT_EQ(run.out_at_read[1], "w\r\nw\r\n");
}

TEST(TryRead, OrdinaryStatementsAroundThemAreUnchanged) {
  check_rows({
      {{"1 2\n", "3\n"}, "R i; T i", "(1) 0:1 (3)"},
      {{"1 2\n", "x\n"}, "T i; R i", "0:1 (1) E6101"},
      {{"1 2\n"}, "T i; R i", "0:1 (1) E6501"},
  });
}

TEST(KeepLine, ValuesSeveralToALine) {
  check_rows({
      {{"1 2 3\n", "4\n"},
       "K i; K i; K i; K i; K i",
       "0:1 (1) 0:1 (2) 0:1 (3) 0:1 (4) 6501:0 (777)"},
      {{"1\n", "\n", "2\n"}, "K i; K i; K i", "0:1 (1) 0:1 (2) 6501:0 (777)"},
      {{"1 2 3\n"}, "K ii; K ii", "0:2 (1,2) 6501:1 (3,777)"},
      // Separators as one statement would read them: blanks and a comma
      // are one separator, two commas a null value.
      {{"1 ,5\n"}, "K i; K i; K i", "0:1 (1) 0:1 (5) 6501:0 (777)"},
      {{"1,,5\n"}, "K i; K i; K i", "0:1 (1) 0:0 (777) 0:1 (5)"},
      // A slash ends only the statement that meets it.
      {{"1 / 2\n"}, "K i; K i; K i", "0:1 (1) 0:0 (777) 0:1 (2)"},
      // A repeat count carries over.
      {{"3*7 8\n"},
       "K i; K i; K i; K i; K i",
       "0:1 (7) 0:1 (7) 0:1 (7) 0:1 (8) 6501:0 (777)"},
      {{"2* 8\n"}, "K i; K i; K i", "0:0 (777) 0:0 (777) 0:1 (8)"},
      // Every kind of variable.
      {{"9223372036854775807 2.5 'a b' word\n"},
       "K l; K d; K s; K c",
       "0:1 (9223372036854775807) 0:1 (2.5) 0:1 ('a b') 0:1 (word)"},
      // An ordinary statement after kept values takes them too, and drops
      // the rest of its line.
      {{"1 2 3\n", "4\n"}, "K i; R i; K i", "0:1 (1) (2) 0:1 (4)"},
  });
}

TEST(KeepLine, BadValueSkipsThatValueAlone) {
  check_rows({
      {{"1 x 3\n"},
       "K i; K i; K i; K i",
       "0:1 (1) 6101:0 (777) 0:1 (3) 6501:0 (777)"},
      {{"1 x 3\n"}, "K iii; K i", "6101:1 (1,777,777) 0:1 (3)"},
      // Faults found inside a value: it is scanned on to its end.
      {{"0*5 3\n"}, "K i; K i", "6502:0 (777) 0:1 (3)"},
      {{"*5 3\n"}, "K i; K i", "6502:0 (777) 0:1 (3)"},
      {{"2*3*4 3\n"}, "K i; K i", "6503:0 (777) 0:1 (3)"},
      {{kLong300 + " 3\n"}, "K i; K i", "6101:0 (777) 0:1 (3)"},
      {{"(1 2 3) 3\n"}, "K i; K i", "6504:0 (777) 0:1 (3)"},
      // A repeated bad value goes with all its repeats.
      {{"2*x 8\n"}, "K i; K i; K i", "6101:0 (777) 0:1 (8) 6501:0 (777)"},
      {{"1e39\n", "2\n"}, "K r; K r", "6104:0 (777) 0:1 (2)"},
  });
}

TEST(KeepLine, KeptValuesSurviveOutputOnATerminal) {
  FakeSetup setup;
  setup.input_is_console = true;
  setup.output_is_console = true;
  setup.input = {"1 2\n", "3\n"};
  FakeRun run;
  EXPECT_EQ(run_script(setup, "W; K i; W; K i; W; K i", &run),
            "0:1 (1) 0:1 (2) 0:1 (3)");
  // The line end owed before the user types; the output after the typed
  // line starts where its Enter left the cursor; the line end the output
  // owes is written when the program waits for a new line, not before.
  EXPECT_EQ(run.out, "w\r\nw\r\nw\r\n");
  ASSERT_EQ(run.out_at_read.size(), 2u);
  EXPECT_EQ(run.out_at_read[0], "w\r\n");
  EXPECT_EQ(run.out_at_read[1], "w\r\nw\r\nw\r\n");
}

TEST(KeepLine, OwedLineEndIsWrittenWhenTheKeptValuesRunOut) {
  // One statement takes the kept value and then waits for a new line.
  FakeSetup setup;
  setup.input_is_console = true;
  setup.output_is_console = true;
  setup.input = {"1 2\n", "3\n"};
  FakeRun run;
  EXPECT_EQ(run_script(setup, "W; K i; W; K ii; W", &run), "0:1 (1) 0:2 (2,3)");
  ASSERT_EQ(run.out_at_read.size(), 2u);
  EXPECT_EQ(run.out_at_read[1], "w\r\nw\r\n");
  EXPECT_EQ(run.out, "w\r\nw\r\nw\r\n");
}

TEST(KeepLine, EndOfInputLeavesTheOutputAtALineStart) {
  FakeSetup setup;
  setup.input_is_console = true;
  setup.output_is_console = true;
  setup.input = {"1\n", ""};
  FakeRun run;
  EXPECT_EQ(run_script(setup, "W; K i; K i; W", &run), "0:1 (1) 6501:0 (777)");
  EXPECT_EQ(run.out, "w\r\nw\r\n");
}

TEST(NewItems, SixtyFourBitIntegers) {
  check_rows({
      {{"9223372036854775807\n"}, "T l", "0:1 (9223372036854775807)"},
      {{"-9223372036854775808\n"}, "T l", "0:1 (-9223372036854775808)"},
      {{"9223372036854775808\n"}, "T l", "6100:0 (777)"},
      {{"16#FFFFFFFF 16#FFFFFFFF\n"}, "T il", "0:2 (-1,4294967295)"},
      {{"16#FFFFFFFFFFFFFFFF\n"}, "T l", "0:1 (-1)"},
      {{"2*5000000000\n"}, "R ll", "(5000000000,5000000000)"},
      {{"'7'\n"}, "T l", "6504:0 (777)"},
  });
}

TEST(NewItems, Doubles) {
  check_rows({
      {{"0.1\n"}, "T d", "0:1 (0.1)"},
      {{"1.7976931348623158e308\n"}, "T d", "0:1 (1.7976931348623157e+308)"},
      {{"1e309\n"}, "T d", "6102:0 (777)"},
      {{"1D-2\n"}, "T d", "0:1 (0.01)"},
      {{"-0\n"}, "T d", "0:1 (-0)"},
      {{"4.9e-324 1e-400\n"}, "T dd", "0:2 (5e-324,0)"},
      // No single-precision check: 1e39 is a double.
      {{"1e39\n"}, "T d", "0:1 (1e+39)"},
      {{"x\n"}, "T d", "6103:0 (777)"},
  });
}

TEST(NewItems, Texts) {
  check_rows({
      {{"'it''s' x\n"}, "R ss", "('it's','x')"},
      {{"'' ,x\n"}, "R ss", "('#','x')"},
      {{"2*abc\n"}, "R ss", "('abc','abc')"},
      {{"(a, b) c\n"}, "R ss", "('a,b','c')"},
      // A quoted text goes on after the next line's first byte.
      {{"'ab\n", " cd' 5\n"}, "R si", "('abcd',5)"},
  });
}

TEST(NewItems, TextsOfAnyLength) {
  // Longer than the value limit of numbers and the record buffer: whole,
  // where a character variable takes its start and a number refuses it.
  const std::string word(1000, 'w');
  FakeSetup setup;
  setup.input = {word + " " + word + " 5\n"};
  EXPECT_EQ(run_script(setup, "R sci"), "('" + word + "',wwww,5)");
  setup.input = {word + "\n"};
  EXPECT_EQ(run_script(setup, "T i; T s"), "6101:0 (777) 6501:0 ('#')");
  // A quoted text over many lines.
  std::string typed = "'";
  std::string expected;
  for (int i = 0; i < 20; ++i) {
    const std::string line(100, static_cast<char>('a' + i));
    typed += line + "\n ";
    expected += line;
  }
  setup.input = {typed + "'\n"};
  EXPECT_EQ(run_script(setup, "T s"), "0:1 ('" + expected + "')");
}

}  // namespace
