#pragma once
// The buff-effect table every buff test of this binary sees (the table is process-wide): a few
// file rows of kinds 0, 1 and 2 over the client's built-in rows. And a per-user folder of its own.
#include "item_info/buff_effects.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace orv::hud::buff_rig {

inline void provide_test_buff_effects() {
  static const bool done = [] {
    orv::tables::BuffEffectTable rows;
    auto row = [&rows](std::uint16_t n, std::string name, std::uint8_t kind) {
      rows[n] = {std::move(name), {"line of " + std::to_string(n)}, kind};
    };
    row(1, "Greater Damage", 0);
    row(2, "Greater Defense", 0);
    row(4, "Swift", 0);
    row(5, "Kind Two", 2);
    row(8, "Vigour", 1);
    row(27, "Hidden Kind Zero", 0);
    row(44, "Scroll of Quickness", 0);
    row(55, "Slowed", 1);
    row(80, "Last Of The First Sheet", 0);
    row(81, "First Of The Second Sheet", 0);
    row(84, "Hidden Eighty-Four", 0);
    item_info::provide_buff_effects(item_info::complete_buff_effects(rows));
    return true;
  }();
  (void)done;
}

// XDG_DATA_HOME pointed at a fresh temporary folder for the test's life.
class UserFolder {
 public:
  UserFolder() {
    root_ = std::filesystem::temp_directory_path() /
            ("hud-buffs-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
  }
  ~UserFolder() {
    ::unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path user() const { return root_ / "orv-client"; }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path root_;
};

}  // namespace orv::hud::buff_rig
