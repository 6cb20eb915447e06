#pragma once
// The text of every text field of the panes, kept apart from the nodes (panes are redrawn from
// scratch, their field boxes come and go), keyed by (pane name, field key), and the one field
// that holds the keyboard. The field systems write it; modules read a field with get.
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
};

}  // namespace orv::ui
