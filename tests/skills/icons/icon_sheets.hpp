#pragma once
// A game-data folder (ORV_DATA) for the skill icons' tests, with or without tiny icon sheets.
#include "fixtures/ozj_writer.hpp"
#include "fixtures/ozt_writer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orv::skills::test {

namespace fs = std::filesystem;

// A data folder with small icon sheets: each sheet one plain colour, six rows of six cells.
struct IconSheets {
  fs::path dir;
  explicit IconSheets(const std::string& name, bool sheets) {
    dir = fs::path(testing::TempDir()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "Interface");
    if (sheets) {
      for (const char* file : {"newui_skill.OZJ", "newui_non_skill.OZJ"}) write_ozj(file, 120, 168);
      const std::vector<std::uint8_t> digits(120 * 14 * 4, 255);
      write(dir / "Interface/newui_number1.OZT", fixtures::ozt_file(digits, 120, 14));
    }
    ::setenv("ORV_DATA", dir.c_str(), 1);
  }
  ~IconSheets() {
    ::unsetenv("ORV_DATA");
    fs::remove_all(dir);
  }
  void write_ozj(const char* file, std::uint32_t w, std::uint32_t h) {
    const std::vector<std::uint8_t> rgba(std::size_t{w} * h * 4, 200);
    write(dir / "Interface" / file, fixtures::ozj_file(rgba, w, h, false));
  }
  static void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
};

}  // namespace orv::skills::test
