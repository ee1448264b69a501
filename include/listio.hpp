// listio for C++: each statement is one call, and every text is measured by
// the compiler. A thin layer over listio.h, which it includes: the program
// still defines lio_main, and the frame and its effects on the process are
// as described there.
//
//   lio::write(items...)          one output statement; no items: an empty
//                                 record
//   lio::read(variables...)       one input statement
//   lio::try_read(variables...)   one input statement whose outcome the
//                                 program handles: a lio::ReadStatus
//   lio::try_read_next(variables...)
//                                 the same, leaving the rest of its line to
//                                 the next statement: values typed several
//                                 to a line are taken one call at a time
//   lio::stop(), lio::stop(text)
//
// Numbers, in output items and input variables alike:
//   real     float (15 columns), double (24 columns);
//   integer  every signed integer type of 32 or 64 bits, by its size: int,
//            long, long long, int32_t, int64_t (11 columns for 32 bits, 20
//            for 64; long is 32 bits on Windows and on 32-bit systems, 64
//            on 64-bit Linux, so its field width differs between them);
//   list     an array, a std::span or a std::vector of numbers: its
//            elements in order, at its current size (reading never resizes
//            it).
// long double, bool, characters as numbers, unsigned and narrower integer
// types are refused at compile time, with the conversion to use.
//
// Output items also:
//   text     a string literal or a const char array: up to its terminating
//            NUL when its last byte is NUL, else all of it (the two have
//            the same type, so the last byte is what tells a literal from
//            an array filled to the end); a std::string_view
//            (or anything that converts to one without being a pointer, such
//            as std::string), or a character variable: a non-const char
//            array or a std::span<const char> / std::span<char>, all of its
//            characters.
// A bare `const char*` (its length is not known) and a single `char` (a
// character or a number?) are refused, as is any other type, at compile time.
//
// Input variables also: character variables, char (&)[N] or std::span<char>,
// which get the value's first characters padded with blanks (no NUL is
// added), and std::string, which gets the whole value, however long, with no
// padding. A null value leaves any variable unchanged.
#ifndef LISTIO_LISTIO_HPP
#define LISTIO_LISTIO_HPP

#if __cplusplus < 202002L
#error "listio.hpp needs C++20 (std::span, consteval)"
#endif

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "listio.h"

namespace lio {
namespace detail {

template <typename T>
inline constexpr bool kDependentFalse = false;

template <typename T>
struct IsCharSpan : std::false_type {};
template <typename C, std::size_t Extent>
struct IsCharSpan<std::span<C, Extent>>
    : std::bool_constant<std::is_same_v<std::remove_const_t<C>, char>> {};

template <typename T>
struct IsSpan : std::false_type {};
template <typename E, std::size_t Extent>
struct IsSpan<std::span<E, Extent>> : std::true_type {};

template <typename T>
struct IsWritableCharSpan : std::false_type {};
template <std::size_t Extent>
struct IsWritableCharSpan<std::span<char, Extent>> : std::true_type {};

// Items are classified by their type as passed, reference and all: a
// non-const char array is a character variable, a const one a string.
template <typename Item>
consteval bool is_text() {
  using T = std::remove_reference_t<Item>;
  using Plain = std::remove_cv_t<T>;
  if constexpr (std::is_array_v<T>) {
    return std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>;
  } else {
    return IsCharSpan<Plain>::value ||
           (std::is_class_v<Plain> &&
            std::is_convertible_v<const Plain&, std::string_view>);
  }
}

template <typename Item>
consteval bool is_char_pointer() {
  using D = std::decay_t<Item>;
  if constexpr (std::is_pointer_v<D>) {
    return std::is_same_v<std::remove_cv_t<std::remove_pointer_t<D>>, char>;
  } else {
    return false;
  }
}

struct Text {
  const char* data;
  int32_t length;
};

template <typename Item>
constexpr Text text_of(const std::remove_reference_t<Item>& item) {
  using T = std::remove_reference_t<Item>;
  if constexpr (std::is_array_v<T>) {
    constexpr std::size_t n = std::extent_v<T>;
    if constexpr (std::is_const_v<std::remove_extent_t<T>>) {
      // A literal ends with the NUL the compiler added; an array filled to
      // its last byte is all text. Only that one byte is looked at: a NUL
      // inside the text is a character either way.
      const bool terminated = item[n - 1] == '\0';
      return {item, static_cast<int32_t>(terminated ? n - 1 : n)};
    } else {
      return {item, static_cast<int32_t>(n)};
    }
  } else if constexpr (IsCharSpan<std::remove_cv_t<T>>::value) {
    return {item.data(), static_cast<int32_t>(item.size())};
  } else {
    std::string_view view = item;
    return {view.data(), static_cast<int32_t>(view.size())};
  }
}

// Refuses an item that is not a text, with the likeliest reason.
template <typename Item>
void refuse_text() {
  using T = std::remove_cvref_t<Item>;
  if constexpr (is_char_pointer<Item>()) {
    static_assert(kDependentFalse<Item>,
                  "lio: a bare char pointer does not carry its length; pass a "
                  "string literal, a std::string_view or a char array");
  } else if constexpr (std::is_same_v<T, char>) {
    static_assert(kDependentFalse<Item>,
                  "lio: a single char is not a text; pass a string literal "
                  "or a char array");
  } else {
    static_assert(kDependentFalse<Item>,
                  "lio: a text is a string literal, a std::string_view, a "
                  "char array or a std::span<const char>");
  }
}

// Character types are never numbers: a char is a character, and the others
// are as easily meant as one.
template <typename T>
inline constexpr bool kIsCharacter =
    std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
    std::is_same_v<T, unsigned char> || std::is_same_v<T, wchar_t> ||
    std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> ||
    std::is_same_v<T, char32_t>;

// Bits of an integer type that is an item, 0 for any other type.
template <typename T>
consteval int integer_bits() {
  if constexpr (std::is_integral_v<T> && std::is_signed_v<T> &&
                !kIsCharacter<T> && !std::is_same_v<T, bool>) {
    return sizeof(T) == 4 || sizeof(T) == 8 ? static_cast<int>(sizeof(T)) * 8
                                            : 0;
  } else {
    return 0;
  }
}

template <typename T>
consteval bool is_number() {
  return std::is_same_v<T, float> || std::is_same_v<T, double> ||
         integer_bits<T>() != 0;
}

// A list of numbers: its element type, or void when T is none.
template <typename T>
struct ListOf {
  using type = void;
};
template <typename E, std::size_t N>
struct ListOf<E[N]> {
  using type = E;
};
template <typename E, std::size_t Extent>
struct ListOf<std::span<E, Extent>> {
  using type = E;
};
template <typename E, typename A>
struct ListOf<std::vector<E, A>> {
  using type = E;
};

template <typename T>
consteval bool is_number_list() {
  using E = typename ListOf<T>::type;
  if constexpr (std::is_void_v<E>) {
    return false;
  } else {
    return is_number<std::remove_cv_t<E>>();
  }
}

// Refuses a type that looks like a number but is none, saying what to do.
template <typename Item>
void refuse_number() {
  using T = std::remove_cvref_t<Item>;
  if constexpr (std::is_same_v<T, long double>) {
    static_assert(kDependentFalse<Item>,
                  "lio: a long double is no item; use a double "
                  "(static_cast<double> for an output item)");
  } else if constexpr (std::is_floating_point_v<T>) {
    static_assert(kDependentFalse<Item>,
                  "lio: a real item is a float or a double; use a double "
                  "(static_cast<double> for an output item)");
  } else if constexpr (std::is_same_v<T, bool>) {
    static_assert(kDependentFalse<Item>,
                  "lio: a bool is not a number; use an int32_t "
                  "(static_cast<int32_t> for an output item)");
  } else if constexpr (kIsCharacter<T>) {
    static_assert(kDependentFalse<Item>,
                  "lio: a character type is not a number; use an int32_t "
                  "(static_cast<int32_t> for an output item), or a char "
                  "array for characters");
  } else if constexpr (std::is_unsigned_v<T>) {
    static_assert(kDependentFalse<Item>,
                  "lio: an unsigned integer is no item; use an int64_t "
                  "(static_cast<int64_t> for an output item)");
  } else {
    static_assert(kDependentFalse<Item>,
                  "lio: an integer item is of 32 or 64 bits; use an "
                  "int32_t (static_cast<int32_t> for an output item)");
  }
}

template <typename T>
void write_number(T value) {
  if constexpr (std::is_same_v<T, float>) {
    lio_write_real4(value);
  } else if constexpr (std::is_same_v<T, double>) {
    lio_write_real8(value);
  } else if constexpr (integer_bits<T>() == 32) {
    lio_write_int4(static_cast<int32_t>(value));
  } else {
    lio_write_int8(static_cast<int64_t>(value));
  }
}

// Reads into the variable itself when its type is the C interface's, else
// through a copy of it, so that a null value leaves it as it was.
template <typename T>
void read_number(T& variable) {
  if constexpr (std::is_same_v<T, float>) {
    lio_read_real4(&variable);
  } else if constexpr (std::is_same_v<T, double>) {
    lio_read_real8(&variable);
  } else if constexpr (std::is_same_v<T, int32_t>) {
    lio_read_int4(&variable);
  } else if constexpr (std::is_same_v<T, int64_t>) {
    lio_read_int8(&variable);
  } else if constexpr (integer_bits<T>() == 32) {
    int32_t copy = static_cast<int32_t>(variable);
    lio_read_int4(&copy);
    variable = static_cast<T>(copy);
  } else {
    int64_t copy = static_cast<int64_t>(variable);
    lio_read_int8(&copy);
    variable = static_cast<T>(copy);
  }
}

template <typename Item>
void write_item(const std::remove_reference_t<Item>& item) {
  using T = std::remove_cvref_t<Item>;
  if constexpr (is_number<T>()) {
    write_number<T>(item);
  } else if constexpr (is_text<Item>()) {
    Text text = text_of<Item>(item);
    lio_write_text(text.data, text.length);
  } else if constexpr (is_number_list<T>()) {
    for (const auto& element : item) {
      write_number<std::remove_cv_t<typename ListOf<T>::type>>(element);
    }
  } else if constexpr (is_char_pointer<Item>() || std::is_same_v<T, char>) {
    refuse_text<Item>();
  } else if constexpr (std::is_arithmetic_v<T>) {
    refuse_number<Item>();
  } else {
    static_assert(kDependentFalse<Item>,
                  "lio: an output item is a text (string literal, "
                  "std::string_view, char array, std::span<const char>), a "
                  "number (float, double, a signed integer of 32 or 64 bits) "
                  "or an array, std::span or std::vector of numbers");
  }
}

// Hands a text variable's value to the std::string. An allocation failure
// ends the process (std::terminate) rather than unwinding through the
// library.
inline void assign_text(void* context, const char* text,
                        std::size_t length) noexcept {
  static_cast<std::string*>(context)->assign(text, length);
}

template <typename Variable>
void read_item(Variable&& variable) {
  using R = std::remove_reference_t<Variable>;
  using T = std::remove_cv_t<R>;
  if constexpr (IsWritableCharSpan<T>::value) {
    lio_read_char(variable.data(), static_cast<int32_t>(variable.size()));
  } else if constexpr (IsCharSpan<T>::value) {
    static_assert(kDependentFalse<Variable>,
                  "lio: a std::span<const char> cannot be read into; use "
                  "std::span<char>");
  } else if constexpr (is_number_list<T>()) {
    // A span is a view: a temporary one still reads into its elements.
    if constexpr (std::is_const_v<typename ListOf<T>::type> ||
                  (!IsSpan<T>::value &&
                   (!std::is_lvalue_reference_v<Variable> ||
                    std::is_const_v<R>))) {
      static_assert(kDependentFalse<Variable>,
                    "lio: a list read into must be modifiable: a non-const "
                    "array or std::vector, or a std::span of non-const "
                    "numbers");
    } else {
      for (auto& element : variable) read_number(element);
    }
  } else if constexpr (!std::is_lvalue_reference_v<Variable> ||
                       std::is_const_v<R> ||
                       std::is_const_v<std::remove_extent_t<R>>) {
    static_assert(kDependentFalse<Variable>,
                  "lio: an input item must be a modifiable variable (a "
                  "number, a char array, a std::span<char>, a std::string or "
                  "a list of numbers)");
  } else if constexpr (is_number<T>()) {
    read_number(variable);
  } else if constexpr (std::is_same_v<T, std::string>) {
    lio_read_text(assign_text, &variable);
  } else if constexpr (std::is_array_v<T> &&
                       std::is_same_v<std::remove_extent_t<T>, char>) {
    lio_read_char(variable, static_cast<int32_t>(std::extent_v<T>));
  } else if constexpr (std::is_same_v<T, char>) {
    static_assert(kDependentFalse<Variable>,
                  "lio: a character variable is a char array or a "
                  "std::span<char>; read one character into char[1]");
  } else if constexpr (std::is_arithmetic_v<T>) {
    refuse_number<Variable>();
  } else {
    static_assert(kDependentFalse<Variable>,
                  "lio: an input item is a number (float, double, a signed "
                  "integer of 32 or 64 bits), a char array, a "
                  "std::span<char>, a std::string or an array, std::span or "
                  "std::vector of numbers");
  }
}

}  // namespace detail

// One output statement: the items in order, laid out into records of the
// console. No items writes an empty record.
template <typename... Items>
inline void write(Items&&... items) {
  lio_write_begin();
  (detail::write_item<Items>(items), ...);
  lio_write_end();
}

// One input statement: a value from the console for each variable in order.
template <typename... Variables>
inline void read(Variables&&... variables) {
  lio_read_begin();
  (detail::read_item<Variables>(static_cast<Variables&&>(variables)), ...);
  lio_read_end();
}

// The outcome of an input statement that the program handles (see
// lio_try_read_begin in listio.h for every outcome and what follows it).
class ReadStatus {
 public:
  explicit ReadStatus(const lio_read_status& status) : status_(status) {}

  // Every variable served, or a slash or null values left some unchanged.
  explicit operator bool() const { return status_.report == 0; }
  // No more input will come: it ended before every variable was served
  // (report 6501), or a read failed (6500), which is as final. Every later
  // input statement meets the same again, so a loop that asks again must
  // end on this.
  bool end_of_input() const {
    return status_.report == LIO_F6501_END_OF_FILE ||
           status_.report == LIO_F6500_READ_FAILED;
  }
  // The number of the report an ordinary statement would have given (6501
  // at the end of the input, 6103 for a bad real, ...), 0 when none.
  int report() const { return status_.report; }
  // How many variables were given a value: a null value, or a variable
  // skipped after a slash, is not counted.
  int count() const { return status_.count; }

 private:
  lio_read_status status_;
};

namespace detail {

template <typename... Variables>
ReadStatus try_read_statement(lio_line_rest rest, Variables&&... variables) {
  lio_read_status status;
  lio_try_read_begin(&status, rest);
  (read_item<Variables>(static_cast<Variables&&>(variables)), ...);
  lio_read_end();
  return ReadStatus(status);
}

}  // namespace detail

// One input statement whose outcome the program handles: a bad value, the
// end of the input or a failed read is returned instead of being reported.
// The rest of its last line is dropped, as by lio::read; after a bad value,
// the rest of that value's line.
template <typename... Variables>
inline ReadStatus try_read(Variables&&... variables) {
  return detail::try_read_statement(LIO_DROP_LINE_REST,
                                    static_cast<Variables&&>(variables)...);
}

// As try_read, but the rest of the line is left for the next statement, so
// that values typed several to a line or one per line are all taken:
//
//   double x;
//   for (;;) {
//     lio::ReadStatus s = lio::try_read_next(x);
//     if (s.end_of_input()) break;
//     if (!s) { lio::write("not a number, skipped"); continue; }
//     if (s.count() == 1) ... x is a new value ...
//   }
//
// A bad value skips that value alone; a repeat count carries over.
template <typename... Variables>
inline ReadStatus try_read_next(Variables&&... variables) {
  return detail::try_read_statement(LIO_KEEP_LINE_REST,
                                    static_cast<Variables&&>(variables)...);
}

// STOP with the default text "Stop - Program terminated.".
[[noreturn]] inline void stop() { lio_stop(nullptr, 0); }

// STOP with `text`, a text as an output statement takes it.
template <typename Item>
[[noreturn]] inline void stop(Item&& text) {
  if constexpr (detail::is_text<Item>()) {
    detail::Text t = detail::text_of<Item>(text);
    lio_stop(t.data, t.length);
  } else {
    detail::refuse_text<Item>();
  }
}

}  // namespace lio

#endif
