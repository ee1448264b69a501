// The 128-bit arithmetic and the power-of-ten generator behind the real
// conversions, on values worked out independently. The multiply from 32-bit
// halves is what 32-bit targets run; it is checked here on every target.
#include "wide.h"

#include <cstdint>
#include <ios>
#include <ostream>
#include <random>

#include "gtest/gtest.h"

namespace lio::wide {

void PrintTo(const U128& x, std::ostream* os) {
  *os << std::hex << "0x" << x.high << ":" << x.low << std::dec;
}

}  // namespace lio::wide

namespace {

using lio::wide::U128;

constexpr uint64_t kMax = ~uint64_t{0};

struct Product {
  uint64_t a, b;
  U128 want;
};

// Products with carries through every half: all ones, powers of two,
// factors just around 2^32, and a few arbitrary patterns.
constexpr Product kProducts[] = {
    {0, kMax, {0, 0}},
    {1, kMax, {0, kMax}},
    {kMax, kMax, {0xfffffffffffffffe, 1}},
    {uint64_t{1} << 32, uint64_t{1} << 32, {1, 0}},
    {0xffffffff, 0x100000001, {0, kMax}},
    {0xffffffff00000001,
     0xffffffff00000001,
     {0xfffffffe00000002, 0xfffffffe00000001}},
    {10000000000000000000u,
     10000000000000000000u,  // 10^38
     {0x4b3b4ca85a86c47a, 0x098a224000000000}},
    {0x0123456789abcdef,
     0xfedcba9876543210,
     {0x0121fa00ad77d742, 0x2236d88fe5618cf0}},
    {0x9e3779b97f4a7c15,
     0xc2b2ae3d27d4eb4f,
     {0x78547880b6031473, 0xf58d71ae9c47917b}},
};

TEST(Wide, ProductsOfWords) {
  for (const Product& p : kProducts) {
    EXPECT_EQ(lio::wide::mul_64x64(p.a, p.b), p.want) << p.a << " * " << p.b;
    EXPECT_EQ(lio::wide::mul_64x64_halves(p.a, p.b), p.want)
        << p.a << " * " << p.b;
    EXPECT_EQ(lio::wide::mul_64x64_halves(p.b, p.a), p.want)
        << p.b << " * " << p.a;
  }
}

TEST(Wide, HalvesAgreeOnRandomWords) {
  std::mt19937_64 rng(5);
  for (int i = 0; i < 100000; ++i) {
    // Random widths, so that short factors and zero halves come up.
    const uint64_t a = rng() >> (rng() % 64);
    const uint64_t b = (rng() >> (rng() % 64)) | 1;
    const U128 product = lio::wide::mul_64x64_halves(a, b);
    // a * b = a * (b - 1) + a: the additions carry across the words
    // independently of how the product is formed.
    ASSERT_EQ(product, lio::wide::mul_64x64_halves(a, b - 1) + a)
        << a << " * " << b;
#if defined(__SIZEOF_INT128__)
    const unsigned __int128 native = static_cast<unsigned __int128>(a) * b;
    ASSERT_EQ(product, (U128{static_cast<uint64_t>(native >> 64),
                             static_cast<uint64_t>(native)}))
        << a << " * " << b;
    ASSERT_EQ(lio::wide::mul_64x64(a, b), product) << a << " * " << b;
#endif
  }
}

TEST(Wide, CarriesBorrowsAndOrder) {
  EXPECT_EQ((U128{0, kMax} + U128{0, 1}), (U128{1, 0}));
  EXPECT_EQ((U128{0, kMax} + uint64_t{1}), (U128{1, 0}));
  EXPECT_EQ((U128{kMax, kMax} + uint64_t{1}), (U128{0, 0}));
  EXPECT_EQ((U128{5, kMax} + U128{1, kMax}), (U128{7, kMax - 1}));
  EXPECT_EQ((U128{1, 0} - U128{0, 1}), (U128{0, kMax}));
  EXPECT_EQ((U128{0, 0} - U128{0, 1}), (U128{kMax, kMax}));
  EXPECT_LT((U128{0, kMax}), (U128{1, 0}));
  EXPECT_LT((U128{1, 0}), (U128{1, 1}));
  EXPECT_GT((U128{2, 0}), (U128{1, kMax}));
}

TEST(Wide, ShiftsAcrossTheWords) {
  const U128 x = {0x8000000000000001, 0x8000000000000003};
  EXPECT_EQ(lio::wide::shift_left(x, 0), x);
  EXPECT_EQ(lio::wide::shift_right(x, 0), x);
  EXPECT_EQ(lio::wide::shift_left(x, 1), (U128{3, 6}));
  EXPECT_EQ(lio::wide::shift_right(x, 1),
            (U128{0x4000000000000000, 0xc000000000000001}));
  EXPECT_EQ(lio::wide::shift_left(x, 63),
            (U128{0xc000000000000001, 0x8000000000000000}));
  EXPECT_EQ(lio::wide::shift_right(x, 63), (U128{1, 3}));
  EXPECT_EQ(lio::wide::shift_left(U128{0, 0x00000000ffffffff}, 40),
            (U128{0xff, 0xffffff0000000000}));
}

struct Mantissa {
  int q;
  U128 floor;
  int exponent;
  bool exact;
};

// 10^q = (floor + f) * 2^exponent with 0 <= f < 1, worked out with exact
// rational arithmetic.
constexpr Mantissa kMantissas[] = {
    {-348, {0xfa8fd5a0081c0288, 0x1732c869cd60e453}, -1284, false},
    {-1, {0xcccccccccccccccc, 0xcccccccccccccccc}, -131, false},
    {0, {0x8000000000000000, 0}, -127, true},
    {1, {0xa000000000000000, 0}, -124, true},
    {55, {0xd0cf4b50cfe20765, 0xfff4b4e3f741cf6d}, 55, true},
    {56, {0x82818f1281ed449f, 0xbff8f10e7a8921a4}, 59, false},
    {308, {0x8e679c2f5e44ff8f, 0x570f09eaa7ea7648}, 896, false},
};

TEST(Wide, PowerOfTenMantissas) {
  constexpr auto table = lio::wide::make_pow10_mantissas<-348, 308>();
  static_assert(table.complete);
  for (const Mantissa& m : kMantissas) {
    const lio::wide::Pow10Mantissa& got = table[m.q];
    EXPECT_EQ(got.mantissa, m.floor) << "10^" << m.q;
    EXPECT_EQ(got.exponent, m.exponent) << "10^" << m.q;
    EXPECT_EQ(got.exact, m.exact) << "10^" << m.q;
    EXPECT_EQ(got.rounded_up(), m.exact ? m.floor : m.floor + 1)
        << "10^" << m.q;
  }
  // A narrower range gives the same entries.
  constexpr auto narrow = lio::wide::make_pow10_mantissas<-1, 1>();
  EXPECT_EQ(narrow[-1].mantissa, table[-1].mantissa);
  EXPECT_EQ(narrow[1].exponent, table[1].exponent);
}

}  // namespace
