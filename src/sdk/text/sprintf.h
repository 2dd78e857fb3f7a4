// printf-style formatting by the formatter library's rules, compiled once (sprintf.cpp) rather
// than in every file that shows or logs a message: the library's headers and the code
// instantiated for each message made every such file seconds slower to build.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace sdk::text {

// The types a message argument may have. Each reaches the formatter as the type it came as, so
// the text is what the library's sprintf makes of the same arguments.
using PrintfArgument = std::variant<std::string, bool, char, int, unsigned, long, unsigned long,
                                    long long, unsigned long long, double>;

template <class T, class Variant>
struct IsAlternative;
template <class T, class... Types>
struct IsAlternative<T, std::variant<Types...>> : std::disjunction<std::is_same<T, Types>...> {};

// A text argument as a std::string, any other as it is.
template <class T>
PrintfArgument ToPrintfArgument(T&& value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<V, std::string>) {
    return std::forward<T>(value);
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    return std::string(std::string_view(value));
  } else {
    static_assert(IsAlternative<V, PrintfArgument>::value, "not a type a message takes");
    return value;
  }
}

// `format` with `args`; the library's format_error when the two do not fit.
std::string Sprintf(std::string_view format, std::initializer_list<PrintfArgument> args);

}  // namespace sdk::text
