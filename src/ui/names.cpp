#include "ui/names.hpp"

#include <mutex>
#include <string>
#include <unordered_set>

namespace orv::ui {
namespace {

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct NameTable {
  std::mutex mutex;
  // Node-based: a stored string never moves, so views of it stay valid as the table grows.
  std::unordered_set<std::string, NameHash, std::equal_to<>> names;
};

}  // namespace

std::string_view intern_name(std::string_view name) {
  if (name.empty()) return {};
  // Never destroyed: components may still be read while statics go away at exit.
  static NameTable* table = new NameTable;
  std::lock_guard lock(table->mutex);
  auto it = table->names.find(name);
  if (it == table->names.end()) it = table->names.emplace(name).first;
  return *it;
}

}  // namespace orv::ui
