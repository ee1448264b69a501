// Laying output statements out into records, and where line ends go.
#include <bit>
#include <cstdint>
#include <string>
#include <utility>

#include "fake_streams.h"
#include "gtest/gtest.h"
#include "listio.h"

namespace {

using lio::testing::run_fake;

std::string text_of(char c, int n) {
  return std::string(static_cast<size_t>(n), c);
}

void write_text(const std::string& text) {
  lio_write_text(text.data(), static_cast<int32_t>(text.size()));
}

// Output of one statement, redirected, as the first of the program: records
// after the first get CR LF in front, and the end step ends the last line.
std::string one_statement(void (*items)()) {
  auto run = run_fake({}, [items] {
    lio_write_begin();
    items();
    lio_write_end();
  });
  EXPECT_FALSE(run.exited);
  return run.out;
}

TEST(WriteLayout, TextsAtTheEdgeOfTheRecord) {
  EXPECT_EQ(one_statement([] { write_text(text_of('a', 78)); }),
            text_of('a', 78) + "\r\n");
  // A text that fills the room ends its record; the statement then ends an
  // empty one.
  EXPECT_EQ(one_statement([] { write_text(text_of('b', 79)); }),
            text_of('b', 79) + "\r\n\r\n");
  EXPECT_EQ(one_statement([] { write_text(text_of('c', 80)); }),
            text_of('c', 79) + "\r\nc\r\n");
  EXPECT_EQ(one_statement([] { write_text(text_of('d', 200)); }),
            text_of('d', 79) + "\r\n" + text_of('d', 79) + "\r\n" +
                text_of('d', 42) + "\r\n");
}

TEST(WriteLayout, RealAfterTextFitsOnlyWithRoomToSpare) {
  EXPECT_EQ(one_statement([] {
              write_text(text_of('x', 63));
              lio_write_real4(1.0f);
            }),
            text_of('x', 63) + "       1.000000\r\n");
  EXPECT_EQ(one_statement([] {
              write_text(text_of('x', 64));
              lio_write_real4(1.0f);
            }),
            text_of('x', 64) + "\r\n       1.000000\r\n");
}

TEST(WriteLayout, SeparatorBlankBetweenNumbersOnly) {
  EXPECT_EQ(one_statement([] {
              lio_write_int4(5);
              lio_write_int4(7);
            }),
            std::string(10, ' ') + "5" + std::string(11, ' ') + "7\r\n");
  EXPECT_EQ(one_statement([] {
              write_text("a");
              lio_write_int4(5);
              write_text("b");
              lio_write_int4(7);
            }),
            "a" + std::string(10, ' ') + "5b" + std::string(10, ' ') + "7\r\n");
  // An empty text places nothing but still clears the separator flag.
  EXPECT_EQ(one_statement([] {
              lio_write_int4(5);
              lio_write_text("", 0);
              lio_write_text("ignored", -3);
              lio_write_int4(7);
            }),
            std::string(10, ' ') + "5" + std::string(10, ' ') + "7\r\n");
  EXPECT_EQ(one_statement([] {
              lio_write_int4(-2147483647 - 1);
              lio_write_real4(-1.5f);
            }),
            "-2147483648" + std::string(7, ' ') + "-1.500000\r\n");
}

TEST(WriteLayout, FullWidthNumberMovesToANewRecordWhole) {
  // Five separated reals take 15 + 4 * 16 = 79 columns: the fifth does not
  // fit in the 16 left after four, since a number needs room to spare.
  EXPECT_EQ(one_statement([] {
              for (int i = 0; i < 4; ++i) lio_write_real4(1.0f);
              lio_write_real4(-8000000.0f);
            }),
            "       1.000000        1.000000        1.000000        1.000000"
            "\r\n -8000000.000000\r\n");
  // A number after a text keeps to its field width on the new record.
  EXPECT_EQ(one_statement([] {
              write_text(text_of('t', 70));
              lio_write_real4(-8000000.0f);
            }),
            text_of('t', 70) + "\r\n-8000000.000000\r\n");
}

TEST(WriteLayout, EmptyStatementShowsAnEmptyLine) {
  auto run = run_fake({}, [] {
    lio_write_begin();
    lio_write_end();
    lio_write_begin();
    lio_write_end();
  });
  EXPECT_EQ(run.out, "\r\n\r\n");
}

TEST(WriteLayout, ManyRecordsInOneStatement) {
  std::string expected;
  for (int i = 0; i < 20; ++i) expected += text_of('r', 79) + "\r\n";
  expected += "\r\n";
  EXPECT_EQ(one_statement([] { write_text(text_of('r', 79 * 20)); }), expected);
}

// A text whose every record differs, so that a record lost, repeated or
// moved where the statement's records grow shows.
std::string varied_text(int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    text += static_cast<char>('!' + (i * 7 + i / 79) % 94);
  }
  return text;
}

TEST(WriteLayout, StatementOfThirtyToFortyRecords) {
  // One long text of 3,000 characters: 37 full records and 77 characters.
  const std::string long_text = varied_text(3000);
  std::string expected;
  for (size_t at = 0; at < long_text.size(); at += 79) {
    expected += long_text.substr(at, 79) + "\r\n";
  }
  auto run = run_fake({}, [&] {
    lio_write_begin();
    write_text(long_text);
    lio_write_end();
  });
  EXPECT_FALSE(run.exited);
  EXPECT_EQ(run.out, expected);

  // Forty texts of 79 characters, each filling its record, then the empty
  // record the statement ends with.
  const std::string texts = varied_text(40 * 79);
  expected.clear();
  for (size_t at = 0; at < texts.size(); at += 79) {
    expected += texts.substr(at, 79) + "\r\n";
  }
  expected += "\r\n";
  run = run_fake({}, [&] {
    lio_write_begin();
    for (size_t at = 0; at < texts.size(); at += 79) {
      write_text(texts.substr(at, 79));
    }
    lio_write_end();
  });
  EXPECT_FALSE(run.exited);
  EXPECT_EQ(run.out, expected);
}

TEST(WriteLayout, RootiterResultRecordTakesTwoLines) {
  EXPECT_EQ(one_statement([] {
              write_text("koren zadatog broja");
              lio_write_real4(2.0f);
              write_text(" sa tacnoscu e ");
              lio_write_real4(1.0e-3f);
              write_text(" iznosi ");
              lio_write_real4(1.41421354f);
            }),
            "koren zadatog broja       2.000000 sa tacnoscu e "
            "   1.000000E-03 iznosi \r\n       1.414214\r\n");
}

TEST(WriteLayout, SpecialRealsAreRightJustifiedInTheirField) {
  const std::pair<uint32_t, const char*> rows[] = {
      {0x7f800000u, "  1#INF........"},  // +infinity
      {0xff800000u, "  1#INF........"},  // -infinity: no sign
      {0xffc00000u, "  1#IND........"},  // the indefinite not-a-number
      {0x7fc00000u, "  1#QNAN......."},  // any other quiet one
      {0xffc00001u, "  1#QNAN......."},
  };
  for (const auto& [bits, record] : rows) {
    auto run = run_fake({}, [bits = bits] {
      lio_write_begin();
      lio_write_real4(std::bit_cast<float>(bits));
      lio_write_end();
    });
    EXPECT_EQ(run.out, std::string(record) + "\r\n") << std::hex << bits;
  }
}

TEST(WriteLineEnds, FirstRecordHasNoLineEndBeforeIt) {
  auto run = run_fake({}, [] {
    lio_write_begin();
    write_text("one");
    lio_write_end();
    lio_write_begin();
    write_text("two");
    lio_write_end();
  });
  EXPECT_EQ(run.out, "one\r\ntwo\r\n");
}

TEST(WriteLineEnds, OnlyTheSharedConsoleEndsThePromptLineBeforeReading) {
  // The same bytes either way; only the moment of the prompt's CR LF
  // differs: before the user types on a console, with the next record
  // otherwise.
  struct Case {
    bool input_console, output_console;
    const char* out_when_reading;
  };
  for (const Case& c :
       {Case{true, true, "prompt\r\n"}, Case{true, false, "prompt"},
        Case{false, false, "prompt"}}) {
    float value = 0;
    auto run = run_fake({{"5\n"}, c.input_console, c.output_console}, [&] {
      lio_write_begin();
      write_text("prompt");
      lio_write_end();
      lio_read_begin();
      lio_read_real4(&value);
      lio_read_end();
      lio_write_begin();
      write_text("answer");
      lio_write_end();
    });
    SCOPED_TRACE(c.out_when_reading);
    EXPECT_EQ(value, 5.0f);
    ASSERT_EQ(run.out_at_read.size(), 1u);
    EXPECT_EQ(run.out_at_read[0], c.out_when_reading);
    EXPECT_EQ(run.out, "prompt\r\nanswer\r\n");
  }
}

TEST(WriteLineEnds, StopAfterAnOpenLineEndsItTwice) {
  auto run = run_fake({}, [] {
    lio_write_begin();
    write_text("x");
    lio_write_end();
    lio_stop(nullptr, 0);
  });
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "x\r\nStop - Program terminated.\r\n\r\n");
}

TEST(WriteLineEnds, StopWithATextAndNoOpenLine) {
  auto run = run_fake({}, [] { lio_stop("done", 4); });
  EXPECT_EQ(run.out, "done\r\n");
  const std::string long_text(300, 's');
  run = run_fake({}, [&] { lio_stop(long_text.data(), 300); });
  EXPECT_EQ(run.out, long_text + "\r\n");
}

}  // namespace

namespace {

std::string field(const std::string& text, int width) {
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

// The 64-bit integer and the double take the same places as the 32-bit
// ones with their own fields: 20 and 24 columns.
TEST(WriteLayout, WideNumbersInTheirFields) {
  EXPECT_EQ(one_statement([] {
              lio_write_int8(INT64_MIN);
              lio_write_int8(-1);
            }),
            "-9223372036854775808" + field("-1", 21) + "\r\n");
  EXPECT_EQ(one_statement([] {
              lio_write_real8(2.0);
              lio_write_real8(-0.0);
              lio_write_real8(1e300);
            }),
            field("2.0", 24) + field("-0.0", 25) + field("1.0E+300", 25) +
                "\r\n");
  // Fits only with room to spare, as a real does.
  EXPECT_EQ(one_statement([] {
              write_text(text_of('x', 54));
              lio_write_real8(0.1);
            }),
            text_of('x', 54) + field("0.1", 24) + "\r\n");
  EXPECT_EQ(one_statement([] {
              write_text(text_of('x', 55));
              lio_write_real8(0.1);
            }),
            text_of('x', 55) + "\r\n" + field("0.1", 24) + "\r\n");
  EXPECT_EQ(one_statement([] {
              write_text(text_of('x', 59));
              lio_write_int8(7);
            }),
            text_of('x', 59) + "\r\n" + field("7", 20) + "\r\n");
  // Three doubles fill a record; the fourth starts the next, still with
  // its separator's column.
  EXPECT_EQ(one_statement([] {
              for (int i = 0; i < 4; ++i) lio_write_real8(0.5);
            }),
            field("0.5", 24) + field("0.5", 25) + field("0.5", 25) + "\r\n" +
                field("0.5", 25) + "\r\n");
  // Markers as a real's, filled to two characters less than the field.
  EXPECT_EQ(one_statement([] {
              lio_write_real8(std::bit_cast<double>(0x7ff0000000000000u));
            }),
            "  1#INF.................\r\n");
}

}  // namespace
