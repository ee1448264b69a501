// lio::scan_real and lio::scan_real8 against an exact reference on
// arbitrary value texts: the same error number, and on success the same
// single- or double-precision bit pattern (the sign of zero included). A
// double scanned is edited by lio::edit_real8 and must read back to the same
// bits; so must the double whose bit pattern is the input's first eight
// bytes. The conversions run inside statements, where invalid operation,
// division by zero and overflow trap, so they must raise none of those
// flags either.
#include <bit>
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "convert.h"
#include "fuzz_check.h"
#include "real_oracle.h"

namespace {

std::string describe(float value, int error) {
  char text[64];
  std::snprintf(text, sizeof text, "error %d, value %.9g (bits %08x)", error,
                static_cast<double>(value), std::bit_cast<uint32_t>(value));
  return text;
}

constexpr int kTrappedFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

std::string describe8(uint64_t bits, int error) {
  char text[64];
  std::snprintf(text, sizeof text, "error %d, bits %016llx", error,
                static_cast<unsigned long long>(bits));
  return text;
}

// The double's text reads back to its bits, raising no trapped flag.
void check_round_trip(uint64_t bits) {
  if ((bits & 0x7FF0000000000000u) == 0x7FF0000000000000u) return;
  char out[lio::kReal8TextMax];
  std::feclearexcept(FE_ALL_EXCEPT);
  const int length = lio::edit_real8(std::bit_cast<double>(bits), out);
  const lio::Real8Result back = lio::scan_real8(out, length);
  const int flags = std::fetestexcept(kTrappedFlags);
  const std::string text(out, static_cast<size_t>(length));
  FUZZ_REQUIRE(flags == 0,
               "edit_real8/scan_real8 raised floating-point flags " +
                   std::to_string(flags) + " on " + text);
  FUZZ_REQUIRE(back.error == 0 && std::bit_cast<uint64_t>(back.value) == bits,
               describe8(bits, 0) + " edited \"" + text + "\" reads back as " +
                   describe8(std::bit_cast<uint64_t>(back.value), back.error));
}

void check_double(const std::string& text) {
  std::feclearexcept(FE_ALL_EXCEPT);
  const lio::Real8Result got =
      lio::scan_real8(text.data(), static_cast<int>(text.size()));
  const int flags = std::fetestexcept(kTrappedFlags);
  FUZZ_REQUIRE(flags == 0, "scan_real8 raised floating-point flags " +
                               std::to_string(flags) + " on \"" +
                               lio::fuzzing::escaped(text) + "\"");
  const uint64_t bits = got.error != 0 ? 0 : std::bit_cast<uint64_t>(got.value);
  const lio::testing::OracleReal8 want = lio::testing::oracle_scan_real8(text);
  FUZZ_REQUIRE(got.error == want.error && bits == want.bits,
               "text \"" + lio::fuzzing::escaped(text) +
                   "\"\n  scan_real8: " + describe8(bits, got.error) +
                   "\n  reference:  " + describe8(want.bits, want.error));
  if (got.error == 0) check_round_trip(bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Value texts longer than this are cut off before scanning by the input
  // statement; longer fuzz inputs only slow the search down.
  if (size > 300) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::feclearexcept(FE_ALL_EXCEPT);
  const lio::RealResult got =
      lio::scan_real(text.data(), static_cast<int>(text.size()));
  const int flags = std::fetestexcept(kTrappedFlags);
  FUZZ_REQUIRE(flags == 0, "scan_real raised floating-point flags " +
                               std::to_string(flags) + " on \"" +
                               lio::fuzzing::escaped(text) + "\"");

  const lio::testing::OracleReal want = lio::testing::oracle_scan_real(text);
  const bool same = got.error == want.error &&
                    (got.error != 0 || std::bit_cast<uint32_t>(got.value) ==
                                           std::bit_cast<uint32_t>(want.value));
  FUZZ_REQUIRE(same, "text \"" + lio::fuzzing::escaped(text) +
                         "\"\n  scan_real: " + describe(got.value, got.error) +
                         "\n  reference: " + describe(want.value, want.error));

  check_double(text);
  if (size >= sizeof(uint64_t)) {
    uint64_t pattern;
    std::memcpy(&pattern, data, sizeof pattern);
    check_round_trip(pattern);
  }
  return 0;
}
