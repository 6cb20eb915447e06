/*
 * Runs the file helpers against the real file system and compares failures with the system's own
 * error texts. Each test works in its own TempDir, which is deleted when the test's scope ends.
 * After atomic writes, whether they succeed or fail, the tests read the file back and count the
 * folder's entries, so a damaged old file or a leftover temporary one shows up.
 */
#include "engine/os/files.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Owns a fresh folder under /tmp and deletes the whole tree in the destructor, which also runs
// when an ASSERT returns early from a test. mkdtemp fills in the X characters in place, so the
// pattern must be a writable array.
struct TempDir {
  std::string path;
  TempDir() {
    char pattern[] = "/tmp/orv-files-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
  // Counts direct children only. The iterator leaves out "." and ".." but includes other names
  // that start with a dot, so a hidden temporary file would be counted.
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(path), fs::directory_iterator()));
  }
};

// A failed read comes back as the error text in angle brackets, so a comparison fails with a
// readable reason instead of dereferencing an empty result.
std::string slurp(const std::string& path) {
  auto r = engine::os::read_text_file(path, 1 << 20);
  return r.ok() ? *r : "<" + r.error + ">";
}

TEST(Files, AtomicWriteCreatesAndReplacesWithTheGivenMode) {
  TempDir dir;
  std::string file = dir / "store.txt";
  ASSERT_TRUE(engine::os::write_file_atomic(file, std::string_view("first"), 0644).ok());
  EXPECT_EQ(slurp(file), "first");
  struct stat st{};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  // No mode is passed this time. The 0600 checked below shows that the replaced file's 0644 is not
  // carried over.
  ASSERT_TRUE(engine::os::write_file_atomic(file, std::string_view("second, longer")).ok());
  EXPECT_EQ(slurp(file), "second, longer");
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the owner's alone unless the caller says otherwise";
  EXPECT_EQ(dir.entries(), 1u) << "no temporary file left";
}

TEST(Files, FailedAtomicWritesLeaveTheOldStateAndNoTemporaryFile) {
  TempDir dir;
  std::string file = dir / "keep.txt";
  ASSERT_TRUE(engine::os::write_file_atomic(file, std::string_view("old")).ok());

  // Writing fails half-way (the file size limit stands in for a full disk).
  struct rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Writing past the size limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, write() fails with an error instead.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = saved;
  // Only the soft limit drops, so it can be raised again afterwards. 8 bytes let a 100-byte write
  // begin but not finish.
  tiny.rlim_cur = 8;
  setrlimit(RLIMIT_FSIZE, &tiny);
  auto big = engine::os::write_file_atomic(file, std::string(100, 'x'));
  // The limit and the handler are restored before any assertion, so a failure cannot leave later
  // tests with an 8-byte limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);
  ASSERT_FALSE(big.ok());
  EXPECT_EQ(big.error, "File too large");
  EXPECT_EQ(slurp(file), "old");
  EXPECT_EQ(dir.entries(), 1u);

  // The rename fails: a folder stands at the path.
  fs::create_directory(dir / "folder");
  auto onto_folder = engine::os::write_file_atomic(dir / "folder", std::string_view("x"));
  ASSERT_FALSE(onto_folder.ok());
  EXPECT_EQ(onto_folder.error, "Is a directory");
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  // The two entries are keep.txt and the folder itself.
  EXPECT_EQ(dir.entries(), 2u);

  auto no_folder = engine::os::write_file_atomic(dir / "missing/x.txt", std::string_view("x"));
  EXPECT_EQ(no_folder.error, "No such file or directory");
}

TEST(Files, ReadHonoursTheCapAndReportsSystemErrors) {
  TempDir dir;
  std::string file = dir / "data.bin";
  ASSERT_TRUE(engine::os::write_file_atomic(file, std::string(100, '\0')).ok());
  // The cap is inclusive: 100 bytes pass with a cap of 100 and fail with 99.
  auto whole = engine::os::read_file(file, 100);
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(whole->size(), 100u);
  EXPECT_EQ(engine::os::read_file(file, 99).error, "file larger than 99 bytes");
  EXPECT_EQ(engine::os::read_file(dir / "nope", 10).error, "No such file or directory");
  // Files whose size the system reports as 0 are still read, and still capped.
  auto status = engine::os::read_text_file("/proc/self/status", 1 << 20);
  ASSERT_TRUE(status.ok());
  EXPECT_NE(status->find("Pid:"), std::string::npos);
  EXPECT_FALSE(engine::os::read_text_file("/proc/self/status", 16).ok());
}

TEST(Files, CreateDirsMakesEveryLevelWithItsMode) {
  TempDir dir;
  std::string deep = dir / "a/b/c";
  ASSERT_TRUE(engine::os::create_dirs(deep, 0700).ok());
  struct stat st{};
  ASSERT_EQ(stat(deep.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(engine::os::create_dirs(deep + "/", 0700).ok()) << "an existing folder is fine";
  std::ofstream(dir / "plain") << "x";
  // A plain file is refused both as a parent and as the last part of the path, so a name that
  // merely exists does not count as success.
  EXPECT_EQ(engine::os::create_dirs(dir / "plain/sub").error, "Not a directory");
  EXPECT_EQ(engine::os::create_dirs(dir / "plain").error, "Not a directory");
}

}  // namespace
