// A value text for the scanners in a heap block of exactly its length: a
// scanner that reads past the end of its text reads past the block, which
// the address sanitizer reports.
#ifndef LISTIO_TESTS_EXACT_TEXT_H
#define LISTIO_TESTS_EXACT_TEXT_H

#include <algorithm>
#include <memory>
#include <string_view>

namespace lio::testing {

class ExactText {
 public:
  explicit ExactText(std::string_view text)
      : bytes_(new char[text.size()]), size_(static_cast<int>(text.size())) {
    std::copy(text.begin(), text.end(), bytes_.get());
  }
  const char* data() const { return bytes_.get(); }
  int size() const { return size_; }

 private:
  std::unique_ptr<char[]> bytes_;
  int size_;
};

}  // namespace lio::testing

#endif
