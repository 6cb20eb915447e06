/*
 * Moves a caret through a field's text and edits the text at it, counting characters while the
 * string itself stays UTF-8. An edit first calls set_text, which compares the field with the copy
 * kept in the caret, then decodes to 32-bit characters, changes them, encodes the result and
 * stores it as the new copy. Editing keys come in through field_key_edit, typing through the
 * insert methods. Drawing and clicks work on the shown text: keep_visible sets the scroll from
 * which place_at measures.
 */
#include "caret/caret.hpp"

#include "canvas/text_metrics.hpp"
#include "shell/utf8.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::caret {
namespace {

using shell::is_white_space;

bool printable(char32_t c) { return c >= 32 && (c < 127 || c >= 160); }

// Widths of character ranges of a shown text, from prefix sums of the regular advances.
struct Spans {
  std::vector<std::uint32_t> prefix;  // prefix[k] = advances of characters 0..k-1
  float scale = 1.0f;

  Spans(std::string_view shown, float s) : scale(s) {
    const std::u32string chars = shell::to_chars(shown);
    // One entry more than there are characters, so an empty text still has prefix[0] and count()
    // gives 0.
    prefix.resize(chars.size() + 1, 0);
    for (std::size_t k = 0; k < chars.size(); ++k)
      prefix[k + 1] = prefix[k] + canvas::char_advance(chars[k], canvas::WrapFont::Regular);
  }
  std::size_t count() const { return prefix.size() - 1; }
  float span(std::size_t a, std::size_t b) const {
    if (b <= a) return 0.0f;
    // The difference of two sums gives a range without adding it up again; unsigned wrap-around in
    // the sums cancels out.
    return canvas::advance_width(prefix[b] - prefix[a]) * scale;
  }
};

// Shared insertion loop; `fits` judges the whole new text.
template <class Fits>
void insert_filtered(Caret& caret, std::string& field_text, std::string_view typed, Fits fits) {
  // Brings caret.at inside the text before it serves as an insertion index.
  caret.set_text(field_text);
  std::u32string chars = shell::to_chars(field_text);
  for (char32_t c : shell::to_chars(typed)) {
    if (!printable(c)) continue;
    chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(caret.at), c);
    // The character is tried in place and taken out again on refusal, because a limit may depend
    // on the whole text, such as its first character.
    if (!fits(chars)) {
      chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(caret.at));
      continue;
    }
    ++caret.at;
  }
  field_text = shell::to_utf8(chars);
  // Without this the next set_text would take the edit for an outside change and throw the caret
  // to the end.
  caret.text = field_text;
}

std::size_t utf8_size(const std::u32string& chars) { return shell::to_utf8(chars).size(); }

}  // namespace

EditMode edit_mode(bool by_word, bool to_end) {
  // The reach to the end wins when both are asked for.
  if (to_end) return EditMode::ToEnd;
  return by_word ? EditMode::Word : EditMode::Char;
}

EditModifiers edit_modifiers(const engine::ButtonInput<engine::KeyCode>& held) {
  using engine::KeyCode;
  return {held.any_pressed({KeyCode::ControlLeft, KeyCode::ControlRight, KeyCode::AltLeft, KeyCode::AltRight}),
          held.any_pressed({KeyCode::SuperLeft, KeyCode::SuperRight})};
}

void Caret::set_text(std::string_view field_text) {
  const std::size_t n = shell::to_chars(field_text).size();
  if (field_text != text) {
    text = field_text;
    at = n;
  }
  at = std::min(at, n);
}

// Synchronises the caret with the text as well, but leaves the move itself to the caller.
std::size_t Caret::target(std::string_view field_text, bool right, EditMode mode) {
  set_text(field_text);
  const std::u32string c = shell::to_chars(field_text);
  const std::size_t n = c.size();
  std::size_t i = at;
  switch (mode) {
    case EditMode::Char:
      return right ? std::min(at + 1, n) : (at == 0 ? 0 : at - 1);
    case EditMode::ToEnd:
      return right ? n : 0;
    case EditMode::Word:
      // Both directions stop at a word's start or at an end of the text: in "ab  cd", 0 goes right
      // to 4, and 6 goes left to 4.
      if (right) {
        while (i < n && !is_white_space(c[i])) ++i;
        while (i < n && is_white_space(c[i])) ++i;
      } else {
        while (i > 0 && is_white_space(c[i - 1])) --i;
        while (i > 0 && !is_white_space(c[i - 1])) --i;
      }
      return i;
  }
  return at;
}

void Caret::erase(std::string& field_text, bool forward, EditMode mode) {
  const std::size_t d = target(field_text, forward, mode);
  // target() has already synchronised `at`, so both ends lie within the text.
  const std::size_t lo = std::min(at, d), hi = std::max(at, d);
  if (lo == hi) return;
  std::u32string c = shell::to_chars(field_text);
  c.erase(lo, hi - lo);
  field_text = shell::to_utf8(c);
  at = lo;
  text = field_text;
}

void Caret::insert_in_field(std::string& field_text, std::string_view typed, std::size_t max_chars) {
  insert_filtered(*this, field_text, typed, [&](const std::u32string& c) { return c.size() <= max_chars; });
}

void Caret::insert_chars(std::string& field_text, std::string_view typed, std::uint8_t channel, bool flag) {
  insert_filtered(*this, field_text, typed, [&](const std::u32string& c) {
    // Judged with the new character in place: at 59 bytes on channel 1 without `flag`, a "/" put
    // in front makes a command of 60 bytes and is accepted, while a plain letter is refused.
    const bool command = !c.empty() && c.front() == U'/';
    const std::size_t limit = (channel == 1 || channel == 2) && !flag && !command ? 59 : 60;
    return utf8_size(c) <= limit;
  });
}

void Caret::insert_name(std::string& field_text, std::string_view typed) {
  insert_filtered(*this, field_text, typed, [](const std::u32string& c) { return utf8_size(c) <= 10; });
}

VisibleSpan Caret::keep_visible(std::string_view shown, float scale, float width) {
  const Spans s(shown, scale);
  const std::size_t n = s.count();
  const std::size_t e = std::min(n, at);
  // Starts from the old scroll, moves right until the stretch up to the caret fits, then left
  // while everything to the text's end fits, which fills the room a deletion leaves.
  std::size_t i = std::min(e, scroll);
  while (i < e && s.span(i, e) > width) ++i;
  while (i > 0 && s.span(i - 1, n) <= width) --i;
  scroll = i;
  return {i, std::fmin(s.span(i, e), width)};
}

void Caret::place_at(std::string_view field_text, std::string_view shown, float scale, float x) {
  set_text(field_text);
  const Spans s(shown, scale);
  const std::size_t e = s.count();
  const std::size_t first = scroll;
  std::size_t best = std::min(first, e);
  for (std::size_t k = best + 1; k <= e; ++k)
    if (std::fabs(s.span(first, k) - x) < std::fabs(s.span(first, best) - x)) best = k;
  // Cuts the result to the field's own count in case `shown` has more characters.
  at = std::min(shell::to_chars(field_text).size(), best);
}

bool field_key_edit(Caret& caret, std::string& field_text, const engine::LogicalKey& key, bool by_word, bool to_end) {
  const EditMode mode = edit_mode(by_word, to_end);
  switch (key.named) {
    case engine::NamedKey::ArrowLeft: caret.at = caret.target(field_text, false, mode); return true;
    case engine::NamedKey::ArrowRight: caret.at = caret.target(field_text, true, mode); return true;
    case engine::NamedKey::Home: caret.set_text(field_text); caret.at = 0; return true;
    case engine::NamedKey::End:
      caret.set_text(field_text);
      caret.at = shell::to_chars(field_text).size();
      return true;
    case engine::NamedKey::Backspace: caret.erase(field_text, false, mode); return true;
    case engine::NamedKey::Delete: caret.erase(field_text, true, mode); return true;
    default: return false;
  }
}

CaretBarGeometry caret_bar_geometry(float caret_x, float width) {
  const float box = std::fmax(width, 1.0f);
  // The lower bound comes last, so a box narrower than 2 units gives 0. In a box of 200, a caret
  // at 199 moves to 198: 99 percent, with a bar 1 percent wide.
  const float left = std::fmax(std::fmin(caret_x, width - 2.0f), 0.0f);
  return {left * 100.0f / box, 200.0f / box};
}

}  // namespace orv::caret
