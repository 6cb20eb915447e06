#pragma once
// The console's development script (ORV_GM): timed steps that write the acts clicks would write.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace orv::gm {

enum class U64Error : std::uint8_t { Empty, InvalidDigit, TooLarge };
std::variant<std::uint64_t, U64Error> parse_u64_field(std::string_view text);

// The tab a script argument names: a label that starts with it, or a label's first word it
// starts with; nothing for an empty argument.
std::optional<std::uint32_t> tab_named(std::string_view argument);

}  // namespace orv::gm
