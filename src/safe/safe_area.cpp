/*
 * Keeps the insets, keyboard height, split column width and portrait flag as process-wide state
 * and derives from them the margins the interface leaves free. The environment readers go through
 * the same setters as other callers. safe_insets reads its inputs one after another, so a change
 * made in between can show up in part until the next call.
 */
#include "safe/safe_area.hpp"

#include "shell/switches.hpp"
#include "shell/text.hpp"

#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

namespace orv::safe {
namespace {

constexpr const char* kTarget = "orv_client::safe";

template <class T>
struct Guarded {
  std::mutex mutex;
  T value{};
  // Returns a copy made under the lock, so the caller keeps neither the lock nor a reference.
  T get() {
    std::lock_guard lock(mutex);
    return value;
  }
  void set(const T& v) {
    std::lock_guard lock(mutex);
    value = v;
  }
};

Guarded<Insets> g_insets;
Guarded<float> g_keyboard;
Guarded<float> g_split;
std::atomic<bool> g_portrait{false};

}  // namespace

Insets safe_insets_of(const Insets& raw, float split_column_width, bool portrait) {
  if (portrait) return {};
  // With left 44, right 0 and a split column of 300, the result is 44 on the left and 344 on the
  // right.
  float side = std::fmax(raw.left, raw.right);  // the left inset when the right is not a number
  return {side, raw.top, side + split_column_width, raw.bottom};
}

Insets safe_insets() {
  Insets raw = g_insets.get();
  float split = g_split.get();
  return safe_insets_of(raw, split, portrait_layout());
}

Insets raw_insets() { return g_insets.get(); }
void set_insets(const Insets& insets) { g_insets.set(insets); }

float keyboard_height() { return g_keyboard.get(); }
void set_keyboard_height(float height) { g_keyboard.set(height); }

float split_column_width() { return g_split.get(); }

void set_split_column_width(float width) {
  {
    // Compare and store share one lock, so no other setter gets in between; it is released before
    // logging.
    std::lock_guard lock(g_split.mutex);
    // Written as a negated "greater than" so that a width that is not a number is ignored too.
    if (!(std::fabs(width - g_split.value) > 0.5f)) return;
    g_split.value = width;
  }
  ORV_LOG(info, kTarget, "safe: split column {} wide", width);
}

// Relaxed order is enough, as the flag guards no other data.
bool portrait_layout() { return g_portrait.load(std::memory_order_relaxed); }
void set_portrait_layout(bool portrait) { g_portrait.store(portrait, std::memory_order_relaxed); }

std::optional<Insets> parse_safe_insets(std::string_view text) {
  std::vector<float> numbers;
  while (true) {
    auto comma = text.find(',');
    // Without a comma, substr takes the whole rest, so the last piece is parsed before the loop
    // ends. "44, x, 0, 0, 21" still yields four numbers.
    if (auto number = shell::parse_float(shell::trim(text.substr(0, comma)))) numbers.push_back(*number);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (numbers.size() != 4) return std::nullopt;
  return Insets{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::optional<float> parse_keyboard_height(std::string_view text) { return shell::parse_float(shell::trim(text)); }

void apply_safe_env() {
  if (auto text = shell::env_text("ORV_KEYBOARD"))
    if (auto height = parse_keyboard_height(*text)) set_keyboard_height(*height);
  if (auto text = shell::env_text("ORV_SAFE")) {
    if (auto insets = parse_safe_insets(*text)) {
      set_insets(*insets);
      std::vector<float> values{insets->left, insets->top, insets->right, insets->bottom};
      ORV_LOG(info, kTarget, "safe: {} from ORV_SAFE", engine::debug_form(values));
    }
  }
}

}  // namespace orv::safe
