// Editing integers and reals into their field texts.
#include <bit>
#include <cstdint>
#include <string>

#include "convert.h"
#include "gtest/gtest.h"

namespace {

// The buffer is left uninitialised; the string takes exactly the count edit_real returns, so the
// text needs no terminator.
std::string real_text(float value) {
  char out[lio::kRealTextMax];
  return std::string(out, static_cast<size_t>(lio::edit_real(value, out)));
}

// Same pattern as real_text, sized by kIntTextMax for 32-bit values.
std::string int_text(int32_t value) {
  char out[lio::kIntTextMax];
  return std::string(out, static_cast<size_t>(lio::edit_int(value, out)));
}

// Same pattern for 64-bit values; kInt8TextMax bounds the longest text, which is INT64_MIN's 20
// characters.
std::string int8_text(int64_t value) {
  char out[lio::kInt8TextMax];
  return std::string(out, static_cast<size_t>(lio::edit_int8(value, out)));
}

// Cases are given as raw bit patterns so each names an exact single, such as -0.0, the smallest
// subnormal or the largest finite value, without relying on how a decimal literal rounds.
struct RealCase {
  uint32_t bits;
  const char* text;
};

// From these cases, values from 1 up to 9999999 are shown in fixed form with six decimals, while
// zero and anything below 1 or from 1.0E7 up switch to E form: for example, 0.5 gives 5.000000E-01
// and 1.0E7 gives 1.000000E+07.
TEST(EditReal, WorkedValues) {
  const RealCase cases[] = {
      {0x00000000u, "0.000000E+00"},     // 0.0
      {0x80000000u, "0.000000E+00"},     // -0.0 shows no sign
      {0x3f800000u, "1.000000"},         // 1.0
      {0xbfc00000u, "-1.500000"},        // -1.5
      {0x3dcccccdu, "1.000000E-01"},     // 0.1
      {0x3f000000u, "5.000000E-01"},     // 0.5
      {0x40000000u, "2.000000"},         // 2.0
      {0x3fb504f3u, "1.414214"},         // square root of 2
      {0x41480000u, "12.500000"},        // 12.5
      {0x42c80000u, "100.000000"},       // 100.0
      {0x47f1205au, "123456.700000"},    // 123456.703125
      {0x4996b438u, "1234567.000000"},   // 1234567.0
      {0xc996b438u, "-1234567.000000"},  // -1234567.0
      {0x4b18967fu, "9999999.000000"},   // 9999999.0, the last fixed value
      {0x4b189680u, "1.000000E+07"},     // 1.0E7
      {0x4b7ffff5u, "1.677721E+07"},     // 16777205: half up, not even
      {0x3a83126fu, "1.000000E-03"},     // 0.001
      {0x3727c5acu, "1.000000E-05"},     // 9.99999975E-06
      {0x3f7fffffu, "9.999999E-01"},     // largest single below 1
      {0x7f7fc99eu, "3.400000E+38"},     // 3.4E38
      {0x7f7fffffu, "3.402823E+38"},     // largest single
      {0x00000001u, "1.401298E-45"},     // smallest subnormal
      {0xcaf42400u, "-8000000.000000"},  // fills its field
  };
  for (const RealCase& c : cases) {
    // The bits are streamed in hex on failure so the failing case can be identified.
    EXPECT_EQ(real_text(std::bit_cast<float>(c.bits)), c.text)
        << std::hex << c.bits;
  }
}

// Both infinities give the same marker. The negative quiet not-a-number with only the top fraction
// bit set shows IND, and every other quiet one shows QNAN.
TEST(EditReal, SpecialValuesShowMarkers) {
  EXPECT_EQ(real_text(std::bit_cast<float>(0x7f800000u)), "1#INF........");
  EXPECT_EQ(real_text(std::bit_cast<float>(0xff800000u)), "1#INF........");
  EXPECT_EQ(real_text(std::bit_cast<float>(0xffc00000u)), "1#IND........");
  EXPECT_EQ(real_text(std::bit_cast<float>(0x7fc00000u)), "1#QNAN.......");
  EXPECT_EQ(real_text(std::bit_cast<float>(0xffc00001u)), "1#QNAN.......");
  // A signalling one is shown as the quiet one widening makes of it.
  EXPECT_EQ(real_text(std::bit_cast<float>(0xff800000u | 0x1u)),
            "1#QNAN.......");
}

TEST(EditInt, Extremes) {
  EXPECT_EQ(int_text(0), "0");
  EXPECT_EQ(int_text(-1), "-1");
  EXPECT_EQ(int_text(2147483647), "2147483647");
  // Written as -2147483647 - 1 because 2147483648 does not fit in int, so negating that literal
  // would not give an int.
  EXPECT_EQ(int_text(-2147483647 - 1), "-2147483648");
}

TEST(EditInt, SixtyFourBitExtremes) {
  struct Case {
    int64_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {-1, "-1"},
      {9, "9"},
      {10, "10"},
      {-2147483648LL, "-2147483648"},
      {4294967296LL, "4294967296"},
      {999999999999999999LL, "999999999999999999"},
      {1000000000000000000LL, "1000000000000000000"},
      {INT64_MAX, "9223372036854775807"},
      {-INT64_MAX, "-9223372036854775807"},
      {INT64_MIN, "-9223372036854775808"},
  };
  // INT64_MIN is the one case whose length reaches kInt8Field: a sign plus 19 digits.
  for (const Case& c : cases) EXPECT_EQ(int8_text(c.value), c.text);
  // The longest text fills the field.
  EXPECT_EQ(int8_text(INT64_MIN).size(), static_cast<size_t>(lio::kInt8Field));
}

}  // namespace
