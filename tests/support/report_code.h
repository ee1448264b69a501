// The report a run gave, as the user reads it on standard error.
#ifndef LISTIO_TESTS_REPORT_CODE_H
#define LISTIO_TESTS_REPORT_CODE_H

#include <string>
#include <string_view>

namespace lio::testing {

// The letter and number of the first report in `err` ("F6103", "M6101"), or
// "" when there is none.
inline std::string report_code(std::string_view err) {
  static constexpr std::string_view kHead = "run-time error ";
  size_t at = err.find(kHead);
  if (at == std::string_view::npos) return "";
  return std::string(err.substr(at + kHead.size(), 5));
}

}  // namespace lio::testing

#endif
