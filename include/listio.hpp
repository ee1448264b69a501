// listio for C++: each statement is one call, and every text is measured by
// the compiler. A thin layer over listio.h, which it includes: the program
// still defines lio_main, and the frame and its effects on the process are
// as described there.
//
//   lio::write(items...)      one output statement; no items: an empty record
//   lio::read(variables...)   one input statement
//   lio::stop(), lio::stop(text)
//
// Output items:
//   text     a string literal or a const char array: up to its terminating
//            NUL when its last byte is NUL, else all of it (the two have
//            the same type, so the last byte is what tells a literal from
//            an array filled to the end); a std::string_view
//            (or anything that converts to one without being a pointer, such
//            as std::string), or a character variable: a non-const char
//            array or a std::span<const char> / std::span<char>, all of its
//            characters;
//   real     float;
//   integer  int32_t.
// A bare `const char*` (its length is not known) and a single `char` (a
// character or a number?) are refused, as is any other type, at compile time.
//
// Input variables: float&, int32_t&, and character variables, char (&)[N] or
// std::span<char>, which get the value's first characters padded with blanks
// (no NUL is added).
#ifndef LISTIO_LISTIO_HPP
#define LISTIO_LISTIO_HPP

#if __cplusplus < 202002L
#error "listio.hpp needs C++20 (std::span, consteval)"
#endif

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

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

template <typename Item>
void write_item(const std::remove_reference_t<Item>& item) {
  using T = std::remove_cvref_t<Item>;
  if constexpr (std::is_same_v<T, float>) {
    lio_write_real4(item);
  } else if constexpr (std::is_same_v<T, int32_t>) {
    lio_write_int4(item);
  } else if constexpr (is_text<Item>()) {
    Text text = text_of<Item>(item);
    lio_write_text(text.data, text.length);
  } else if constexpr (is_char_pointer<Item>() || std::is_same_v<T, char>) {
    refuse_text<Item>();
  } else if constexpr (std::is_floating_point_v<T>) {
    static_assert(kDependentFalse<Item>,
                  "lio: a real item is a float; convert other floating-point "
                  "types with static_cast<float>");
  } else if constexpr (std::is_integral_v<T>) {
    static_assert(kDependentFalse<Item>,
                  "lio: an integer item is an int32_t; convert other integer "
                  "types with static_cast<int32_t>");
  } else {
    static_assert(kDependentFalse<Item>,
                  "lio: an output item is a text (string literal, "
                  "std::string_view, char array, std::span<const char>), a "
                  "float or an int32_t");
  }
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
  } else if constexpr (!std::is_lvalue_reference_v<Variable> ||
                       std::is_const_v<R> ||
                       std::is_const_v<std::remove_extent_t<R>>) {
    static_assert(kDependentFalse<Variable>,
                  "lio: an input item must be a modifiable variable (float, "
                  "int32_t, char array or std::span<char>)");
  } else if constexpr (std::is_same_v<T, float>) {
    lio_read_real4(&variable);
  } else if constexpr (std::is_same_v<T, int32_t>) {
    lio_read_int4(&variable);
  } else if constexpr (std::is_array_v<T> &&
                       std::is_same_v<std::remove_extent_t<T>, char>) {
    lio_read_char(variable, static_cast<int32_t>(std::extent_v<T>));
  } else if constexpr (std::is_same_v<T, char>) {
    static_assert(kDependentFalse<Variable>,
                  "lio: a character variable is a char array or a "
                  "std::span<char>; read one character into char[1]");
  } else if constexpr (std::is_floating_point_v<T>) {
    static_assert(kDependentFalse<Variable>, "lio: a real variable is a float");
  } else if constexpr (std::is_integral_v<T>) {
    static_assert(kDependentFalse<Variable>,
                  "lio: an integer variable is an int32_t");
  } else {
    static_assert(kDependentFalse<Variable>,
                  "lio: an input item is a float, an int32_t, a char array or "
                  "a std::span<char>");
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
