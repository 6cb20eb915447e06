/*
 * Renders strings and floats for debug_form, which routes every string-like and floating-point
 * value here.
 */
#include "engine/log/debug_form.hpp"

namespace engine {

std::string debug_quoted(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += fmt::format("\\u{{{:x}}}", c);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string debug_float(double value, bool single_precision) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // Narrowing first gives the shortest float text: 0.1f prints 0.1, not 0.10000000149011612.
  std::string text = single_precision ? fmt::format("{}", static_cast<float>(value))
                                      : fmt::format("{}", value);
  // Whole numbers keep a ".0"; exponent forms are left as fmt writes them.
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
  return text;
}

}  // namespace engine
