/*
 * Builds a throwaway installation, user folder and key pairs under the temp directory, then
 * produces a signed release 6 on request. The constructor writes the installed files first and a
 * manifest that hashes the same contents, then has the python tool make two keys, and last lays
 * out the files of the next release. The source folder gets its release when a test calls publish,
 * which needs those keys and files. source_url and public_key then describe that source to the
 * code being tested.
 */
#pragma once
// A running installation, a per-user folder and a test update source signed by a key made for
// the test (tools/test-update/make_release.py).
#include "engine/os/process.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orv::update::testing {

namespace fs = std::filesystem;

inline std::string source_dir() {
  const char* dir = std::getenv("ORV_TEST_SOURCE_DIR");
  return dir ? dir : ".";
}

inline void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A gtest ASSERT needs a void function and leaves only that function, so a caller goes on after a
// failed tool run unless it checks for the fatal failure itself.
inline void run_tool(std::vector<std::string> args) {
  std::vector<std::string> argv{"python3", source_dir() + "/tools/test-update/make_release.py"};
  argv.insert(argv.end(), args.begin(), args.end());
  auto run = engine::os::run_captured(argv);
  ASSERT_TRUE(run && run->status.success()) << (run ? run->err : run.error);
}

struct UpdateFixture {
  fs::path base;
  fs::path root, resources, user, source, key, other_key, next_files;

  explicit UpdateFixture(const std::string& name) {
    // The test name and process id keep tests that run side by side out of each other's folders.
    base = fs::temp_directory_path() / ("orv-update-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(base);
    root = base / "install";
    resources = root / "Resources";
    user = base / "user";
    source = base / "source";
    key = base / "key";
    other_key = base / "other";
    next_files = base / "next";
    fs::create_directories(resources / "Data");
    fs::create_directories(user);
    write(resources / "Data" / "Item.bmd", "data");
    write(root / "tarnvale", "old program");
    write(root / "lib" / "same.so", "unchanged library");
    write(resources / "manifest.txt", "release 5\n" + line_for("old program", "tarnvale") +
                                          line_for("unchanged library", "lib/same.so"));
    run_tool({"--new-key", key.string()});
    run_tool({"--new-key", other_key.string()});
    // Release 6: a new program, the same library, a new file.
    write(next_files / "tarnvale", "#!/bin/sh\necho new\n");
    write(next_files / "lib" / "same.so", "unchanged library");
    write(next_files / "share" / "new.txt", std::string(5000, 'n'));
  }
  ~UpdateFixture() { fs::remove_all(base); }

  // The content is passed as $0, so the shell does not interpret it, and printf %s adds no newline
  // that would change the hash. sha256sum prints 64 hex digits first; "old program" gives those
  // digits, a tab, 11, a tab and the path.
  static std::string line_for(const std::string& content, const std::string& path) {
    auto run = engine::os::run_captured({"sh", "-c", "printf %s \"$0\" | sha256sum", content});
    return run->out.substr(0, 64) + "\t" + std::to_string(content.size()) + "\t" + path + "\n";
  }

  // Without a signer the release is signed with key, the one public_key() returns; passing
  // other_key gives a release signed by a different key.
  void publish(std::vector<std::string> extra = {}, const fs::path* signer = nullptr) {
    std::vector<std::string> args{"--key", (signer ? *signer : key).string(), "--out", source.string(), "--release",
                                  "6", "--build", "1898", "--files", next_files.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    run_tool(args);
  }
  std::string source_url() const { return "file://" + source.string(); }
  std::string public_key() const { return read(fs::path(key.string() + ".pub")); }
};

}  // namespace orv::update::testing
