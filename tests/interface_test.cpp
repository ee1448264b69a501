// The C++ interface (statements as single calls, texts measured by the
// compiler), the report catalogue as users see it, and the version.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fake_streams.h"
#include "gtest/gtest.h"
#include "listio.hpp"

namespace {

using lio::testing::run_fake;
using namespace std::string_literals;

std::string output_of(void (*body)()) {
  auto run = run_fake({}, [body] { body(); });
  EXPECT_FALSE(run.exited);
  EXPECT_EQ(run.err, "");
  return run.out;
}

TEST(CxxWrite, TextsOfEveryForm) {
  // A string literal and a const char array lose their terminating NUL
  // only: a NUL inside the literal is a character.
  EXPECT_EQ(output_of([] { lio::write("abc"); }), "abc\r\n");
  EXPECT_EQ(output_of([] { lio::write("a\0b"); }), "a\0b\r\n"s);
  EXPECT_EQ(output_of([] {
              static const char kText[] = "frame";
              lio::write(kText);
            }),
            "frame\r\n");
  // A const array filled to its last byte is all text: only a NUL in the
  // last byte is taken for a terminator, wherever other NULs are.
  EXPECT_EQ(output_of([] {
              static const char kTag[3] = {'a', 'b', 'c'};
              lio::write(kTag);
            }),
            "abc\r\n");
  EXPECT_EQ(output_of([] {
              static const char kTag[3] = {'a', '\0', 'c'};
              lio::write(kTag);
            }),
            "a\0c\r\n"s);
  EXPECT_EQ(output_of([] {
              static const char kOne[1] = {'z'};
              static const char kEmpty[1] = {'\0'};
              lio::write(kOne, kEmpty, "");
            }),
            "z\r\n");
  // A character variable is written whole, blanks and NULs included.
  EXPECT_EQ(output_of([] {
              char name[6] = {'a', 'b', ' ', ' ', '\0', 'z'};
              lio::write(name);
            }),
            "ab  \0z\r\n"s);
  EXPECT_EQ(output_of([] {
              const std::string text = "spanned";
              lio::write(std::span<const char>(text.data(), 4));
            }),
            "span\r\n");
  EXPECT_EQ(output_of([] {
              char buffer[] = {'x', 'y', 'z'};
              lio::write(std::span<char>(buffer));
            }),
            "xyz\r\n");
  EXPECT_EQ(output_of([] {
              std::string_view view = "viewed text";
              lio::write(view.substr(0, 6));
            }),
            "viewed\r\n");
  EXPECT_EQ(output_of([] { lio::write(std::string("owned")); }), "owned\r\n");
}

TEST(CxxWrite, ItemsInOrderInOneStatement) {
  // The same layout as the item operations: numbers in their fields, a
  // separating blank only between two numbers.
  EXPECT_EQ(output_of([] {
              const float x = 2.0f;
              int32_t n = -7;
              lio::write("x =", x, n, int32_t{12}, " end");
            }),
            "x =       2.000000" + std::string(10, ' ') + "-7" +
                std::string(10, ' ') + "12 end\r\n");
  // A long statement goes on over records as the C statement does.
  EXPECT_EQ(output_of([] {
              lio::write("koren zadatog broja", 2.0f, " sa tacnoscu e ",
                         1.0e-3f, " iznosi ", 1.41421354f);
            }),
            "koren zadatog broja       2.000000 sa tacnoscu e "
            "   1.000000E-03 iznosi \r\n       1.414214\r\n");
}

TEST(CxxWrite, NoItemsIsAnEmptyRecord) {
  EXPECT_EQ(output_of([] {
              lio::write("a");
              lio::write();
              lio::write("b");
            }),
            "a\r\n\r\nb\r\n");
}

TEST(CxxRead, EveryKindOfVariable) {
  float real = 0;
  int32_t integer = 0;
  char word[4] = {};
  char padded[5] = {};
  char spanned[3] = {};
  auto run = run_fake({{"1.5, 7, 'abcdef' xy zzzz\n"}}, [&] {
    lio::read(real, integer, word, padded, std::span<char>(spanned, 2));
  });
  EXPECT_FALSE(run.exited) << run.err;
  EXPECT_EQ(real, 1.5f);
  EXPECT_EQ(integer, 7);
  // The value's first characters, padded with blanks; no NUL added.
  EXPECT_EQ(std::string(word, 4), "abcd");
  EXPECT_EQ(std::string(padded, 5), "xy   ");
  EXPECT_EQ(std::string(spanned, 3), "zz\0"s);
}

TEST(CxxRead, OneStatementPerCallAndNoVariablesSkipsALine) {
  int32_t first = 0, second = 0, third = 0;
  auto run = run_fake({{"1 2\n3\n4\n"}}, [&] {
    lio::read(first);
    lio::read();
    lio::read(second);
  });
  EXPECT_FALSE(run.exited) << run.err;
  // The first statement leaves the rest of its line, the empty one the
  // second line.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 4);
  run = run_fake({{"5 6\n"}}, [&] { lio::read(first, third); });
  EXPECT_EQ(first, 5);
  EXPECT_EQ(third, 6);
}

TEST(CxxRead, ReportsAsTheItemOperationsDo) {
  float real = 0;
  auto run = run_fake({{"x\n"}}, [&] { lio::read(real); });
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err,
            "\r\nrun-time error F6103: READ(CON)\r\n- invalid REAL\r\n");
}

TEST(CxxStop, DefaultTextAndTextsOfEveryForm) {
  struct Case {
    void (*body)();
    const char* out;
  };
  const Case cases[] = {
      {[] { lio::stop(); }, "Stop - Program terminated.\r\n"},
      {[] { lio::stop("bye"); }, "bye\r\n"},
      {[] { lio::stop(std::string_view("done now").substr(0, 4)); },
       "done\r\n"},
      {[] {
         char text[2] = {'o', 'k'};
         lio::stop(text);
       },
       "ok\r\n"},
      // A const array is a text as for lio::write: its last byte ends it
      // only when that byte is NUL.
      {[] {
         static const char kText[4] = {'h', 'a', 'l', 't'};
         lio::stop(kText);
       },
       "halt\r\n"},
      {[] {
         static const char kText[4] = {'o', 'f', 'f', '\0'};
         lio::stop(kText);
       },
       "off\r\n"},
      {[] {
         lio::write("x");
         lio::stop("end");
       },
       // The line STOP ended is owed its CR LF again, as after any record.
       "x\r\nend\r\n\r\n"},
  };
  for (const Case& c : cases) {
    auto run = run_fake({}, [&] { c.body(); });
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, c.out);
  }
}

TEST(Reports, EachKindAndNumberAsTheUserSeesIt) {
  struct Case {
    lio_report_id report;
    const char* unit;
    const char* err;
  };
  // F6103 and M6103 share a number, not a report.
  const Case cases[] = {
      {LIO_F6103_INVALID_REAL, "CON",
       "\r\nrun-time error F6103: READ(CON)\r\n- invalid REAL\r\n"},
      {LIO_M6103_DIVIDE_BY_ZERO, nullptr,
       "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by "
       "zero\r\n"},
      {LIO_F6101_INVALID_INTEGER, "CON",
       "\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n"},
      {LIO_M6101_INVALID, nullptr,
       "\r\nrun-time error M6101: MATH\r\n- floating-point error: "
       "invalid\r\n"},
      {LIO_F6422_NO_SPACE, "CON",
       "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on "
       "device\r\n"},
      {LIO_F6407_TERMINAL_BUFFER_OVERFLOW, "CON",
       "\r\nrun-time error F6407: READ(CON)\r\n- terminal buffer "
       "overflow\r\n"},
  };
  for (const Case& c : cases) {
    auto run = run_fake({}, [&] { lio_report(c.report, c.unit); });
    EXPECT_FALSE(run.exited);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(Version, LibraryIsTheHeadersRelease) {
  EXPECT_EQ(lio_version(), LISTIO_VERSION);
  EXPECT_EQ(lio_version() / 10000, LISTIO_VERSION_MAJOR);
}

}  // namespace

namespace {

TEST(CxxRead, NumbersOfEveryWidthTextsAndLists) {
  int i = 0;
  long l = 0;
  long long ll = 0;
  int64_t big = 0;
  double d = 0;
  std::string text = "old";
  int32_t row[5] = {9, 9, 9, 9, 9};
  std::vector<double> column(2, 9.0);
  int64_t spanned[3] = {9, 9, 9};
  auto run =
      run_fake({{"-7 -8 -9 16#FFFFFFFFFF 0.1 'a, b' 5*0 2*2.5 1,,3\n"}}, [&] {
        lio::read(i, l, ll, big, d, text, row, column,
                  std::span<int64_t>(spanned));
      });
  EXPECT_FALSE(run.exited) << run.err;
  EXPECT_EQ(i, -7);
  EXPECT_EQ(l, -8);
  EXPECT_EQ(ll, -9);
  EXPECT_EQ(big, 0xFFFFFFFFFF);
  EXPECT_EQ(d, 0.1);
  EXPECT_EQ(text, "a, b");
  // A list at its size, element by element: a repeat count fills it, a
  // null value leaves an element alone.
  for (int32_t v : row) EXPECT_EQ(v, 0);
  EXPECT_EQ(column, (std::vector<double>{2.5, 2.5}));
  EXPECT_EQ(spanned[0], 1);
  EXPECT_EQ(spanned[1], 9);
  EXPECT_EQ(spanned[2], 3);
}

TEST(CxxWrite, NumbersOfEveryWidthAndLists) {
  EXPECT_EQ(output_of([] {
              const int32_t row[2] = {1, 2};
              const std::vector<double> column = {0.5};
              lio::write(row, column, 3LL);
            }),
            std::string(10, ' ') + "1" + std::string(11, ' ') + "2" +
                std::string(22, ' ') + "0.5" + std::string(20, ' ') + "3\r\n");
}

TEST(CxxTryRead, StatusOfEachOutcome) {
  lio::ReadStatus ok(lio_read_status{0, 2});
  lio::ReadStatus bad(lio_read_status{LIO_F6103_INVALID_REAL, 1});
  lio::ReadStatus end(lio_read_status{LIO_F6501_END_OF_FILE, 0});
  lio::ReadStatus failed(lio_read_status{LIO_F6500_READ_FAILED, 0});
  EXPECT_TRUE(static_cast<bool>(ok));
  EXPECT_FALSE(ok.end_of_input());
  EXPECT_EQ(ok.report(), 0);
  EXPECT_EQ(ok.count(), 2);
  EXPECT_FALSE(static_cast<bool>(bad));
  EXPECT_FALSE(bad.end_of_input());
  EXPECT_EQ(bad.report(), 6103);
  EXPECT_EQ(bad.count(), 1);
  // A failed read is as final as the end: a loop that asks again ends.
  EXPECT_TRUE(end.end_of_input());
  EXPECT_TRUE(failed.end_of_input());
  EXPECT_EQ(failed.report(), 6500);
}

}  // namespace
