/*
 * Filters what is typed into the login fields, limits its length and prepares the text to show.
 * Limits count Unicode characters rather than bytes, so type_into and field_display_text decode
 * the stored UTF-8 first. type_into joins the per-character test of field_accepts with the maximum
 * from field_rule; both switch on the FieldKind, so a new kind needs a case in each.
 */
#include "login/front/fields.hpp"

#include "shell/unicode.hpp"
#include "shell/utf8.hpp"

namespace orv::login {
namespace {

bool ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }
bool printable_no_space(char32_t c) { return c >= 33 && c <= 126; }

}  // namespace

FieldRule field_rule(FieldKind kind) {
  switch (kind) {
    case FieldKind::Account: return {10, false, false};
    case FieldKind::Password: return {20, true, false};
    case FieldKind::NewName: return {10, false, false};
    case FieldKind::DeletePassword: return {20, true, false};
    case FieldKind::DeletePhrase: return {24, false, false};
    case FieldKind::Repeat: return {20, true, false};
    case FieldKind::Email: return {60, false, true};
    case FieldKind::FirstName: return {20, false, false};
    case FieldKind::FirstClass: return {60, false, true};
  }
  return {};
}

bool field_accepts(FieldKind kind, char32_t c) {
  switch (kind) {
    case FieldKind::Account:
    case FieldKind::NewName: return ascii_letter(c) || ascii_digit(c);
    case FieldKind::Password:
    case FieldKind::DeletePassword:
    case FieldKind::Repeat: return printable_no_space(c);
    case FieldKind::DeletePhrase: return ascii_letter(c) || ascii_digit(c) || c == ' ';
    case FieldKind::Email:
      return ascii_letter(c) || ascii_digit(c) || c == '+' || c == '-' || c == '.' || c == '@' || c == '_';
    case FieldKind::FirstName:
      // Letters outside ASCII pass through the alphabetic test, so a name such as "Zoë" is taken
      // whole.
      return ascii_letter(c) || c == ' ' || c == '\'' || c == '-' || (c > 169 && shell::is_alphabetic(c));
    case FieldKind::FirstClass: return c >= 32 && !(c >= 127 && c <= 159);
  }
  return false;
}

std::size_t type_into(std::string& text, FieldKind kind, std::string_view typed) {
  std::u32string chars = shell::to_chars(text);
  std::size_t before = chars.size();
  for (char32_t c : shell::to_chars(typed)) {
    if (field_accepts(kind, c)) chars.push_back(c);
  }
  std::size_t max = field_rule(kind).max_chars;
  // The limit covers old and new text together: 8 characters in an Account field plus 5 accepted
  // ones make 13, are cut to 10, and the result is 2.
  if (chars.size() > max) chars.resize(max);
  text = shell::to_utf8(chars);
  // Text that was over the limit beforehand ends up shorter, and the check keeps the unsigned
  // subtraction from wrapping.
  return chars.size() > before ? chars.size() - before : 0;
}

void erase_last_char(std::string& text) {
  if (text.empty()) return;
  // The loop steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a two-byte
  // "é" goes as a whole.
  std::size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.erase(end);
}

std::string field_display_text(const FrontState& state, FieldKind kind) {
  const std::string& text = field_text(state, kind);
  FieldRule rule = field_rule(kind);
  std::u32string chars = shell::to_chars(text);
  if (rule.masked) return std::string(chars.size(), '*');
  if (rule.shows_tail && chars.size() > 24) return shell::to_utf8(std::u32string_view(chars).substr(chars.size() - 24));
  return text;
}

std::optional<FieldKind> field_kind_from(std::uint8_t value) {
  if (value >= kFieldKinds) return std::nullopt;
  return static_cast<FieldKind>(value);
}

}  // namespace orv::login
