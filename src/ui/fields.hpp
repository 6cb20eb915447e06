#pragma once
// The text of every text field of the panes, kept apart from the nodes (panes are redrawn from
// scratch, their field boxes come and go), keyed by (pane name, field key), with each field's
// caret and the one field that holds the keyboard. The field systems write it; modules read a
// field with get, fill it with set and react to Submit.
#include "caret/caret.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orv::ui {

using FieldKey = std::pair<std::string, std::string>;  // (pane, field)

// Orders keys and finds them by a pair of views without building strings.
struct FieldKeyLess {
  using is_transparent = void;
  using View = std::pair<std::string_view, std::string_view>;
  static View view(const FieldKey& k) { return {k.first, k.second}; }
  static View view(const View& k) { return k; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const { return view(a) < view(b); }
};

struct Fields {
  std::map<FieldKey, std::string, FieldKeyLess> texts;
  std::map<FieldKey, caret::Caret, FieldKeyLess> carets;
  std::optional<FieldKey> focus;

  // The stored text; empty for a field never typed into or set.
  std::string_view get(std::string_view pane, std::string_view key) const {
    auto it = texts.find(FieldKeyLess::View(pane, key));
    return it == texts.end() ? std::string_view() : std::string_view(it->second);
  }
  void set(std::string_view pane, std::string_view key, std::string text) {
    texts.insert_or_assign(FieldKey(pane, key), std::move(text));
  }
  bool has_keyboard(std::string_view pane, std::string_view key) const {
    return focus && focus->first == pane && focus->second == key;
  }
  std::string& text_of(std::string_view pane, std::string_view key) {
    auto it = texts.find(FieldKeyLess::View(pane, key));
    if (it == texts.end()) it = texts.emplace(FieldKey(pane, key), std::string()).first;
    return it->second;
  }
  caret::Caret& caret_of(std::string_view pane, std::string_view key) {
    auto it = carets.find(FieldKeyLess::View(pane, key));
    if (it == carets.end()) it = carets.emplace(FieldKey(pane, key), caret::Caret{}).first;
    return it->second;
  }
};

// Enter was pressed in the field (pane, key).
struct Submit {
  std::string pane;
  std::string key;
};

// What a field displays: the text, or one "*" per character when masked.
std::string shown_text(std::string_view text, bool masked);

}  // namespace orv::ui
