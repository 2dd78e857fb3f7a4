#include "sdk/text/sprintf.h"

#include <functional>

#include <fmt/args.h>
#include <fmt/printf.h>

namespace sdk::text {

std::string Sprintf(std::string_view format, std::initializer_list<PrintfArgument> args) {
  fmt::dynamic_format_arg_store<fmt::printf_context> store;
  for (const PrintfArgument& arg : args) {
    std::visit(
        [&store](const auto& value) {
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
            store.push_back(std::cref(value));  // the text stays where it is for the call
          } else {
            store.push_back(value);
          }
        },
        arg);
  }
  return fmt::vsprintf(format, store);
}

}  // namespace sdk::text
