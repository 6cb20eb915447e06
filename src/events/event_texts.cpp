/*
 * Fills numbered game texts with arguments taken in order; a format's width, precision and letter
 * are skipped, not applied.
 */
#include "events/event_texts.hpp"

namespace orv::events {

std::string fill_percent_args(std::string_view format, std::span<const item_info::TextArg> args) {
  std::string out;
  std::size_t next = 0;
  const auto take = [&] {
    if (next < args.size()) out += args[next].text;
    ++next;
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    // j stops at the conversion letter, and i then jumps there. With the arguments 3 and 7,
    // "%2d/%d%%" becomes "3/7%".
    std::size_t j = i + 1;
    while (j < format.size() && ((format[j] >= '0' && format[j] <= '9') || format[j] == '-' || format[j] == '.' || format[j] == 'l'))
      ++j;
    if (j >= format.size()) {
      take();
      break;
    }
    if (format[j] == '%') out += '%';
    else take();
    i = j;
  }
  return out;
}

std::string event_text(std::uint32_t n, std::initializer_list<item_info::TextArg> args) {
  return fill_percent_args(item_info::game_text(n), std::span(args.begin(), args.size()));
}

}  // namespace orv::events
