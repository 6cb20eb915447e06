#include "update/tools.hpp"

#include "engine/os/process.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace orv::update {

namespace fs = std::filesystem;

namespace {
std::string lossy(std::string_view bytes) { return shell::to_utf8(shell::to_chars(bytes)); }
}  // namespace

std::vector<std::string> curl_options() {
  return {"-fsSL", "--proto", "=https,file", "--proto-redir", "=https", "--retry", "2", "--connect-timeout", "10"};
}

engine::Outcome<std::string> run_captured(const std::vector<std::string>& argv) {
  engine::os::CaptureOptions options;
  // A stalled transfer or check must not hold the game (or its exit) for long.
  options.timeout = std::chrono::minutes(2);
  auto captured = engine::os::run_captured(argv, options);
  if (!captured) return engine::fail(captured.error);
  if (!captured->status.success()) {
    std::string err = lossy(captured->err);
    return engine::fail(std::string(shell::trim(err)));
  }
  return std::move(captured->out);
}

engine::Outcome<std::string> curl_fetch(std::string_view url) {
  std::vector<std::string> argv{"curl"};
  for (auto& option : curl_options()) argv.push_back(std::move(option));
  // The address is never taken for one of curl's options.
  argv.push_back("--");
  argv.emplace_back(url);
  auto out = run_captured(argv);
  if (!out) return engine::fail(std::string(url) + ": " + out.error);
  return out;
}

namespace {

// A new file in our own folder: never through a link, never over something already there.
bool write_private(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return ::close(fd) == 0 && ok;
}

bool old_ssh_keygen(std::string_view err) {
  return err.find("unknown option") != std::string_view::npos || err.find("illegal option") != std::string_view::npos ||
         err.find("usage:") != std::string_view::npos;
}

}  // namespace

engine::Outcome<void> verify_manifest_signature(std::string_view manifest, std::string_view signature,
                                                std::string_view signer, std::chrono::milliseconds timeout) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  // mkdtemp picks a random name, makes it 0700 and fails rather than reuse what exists.
  std::string pattern = (base / "tarn-update-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return engine::fail(engine::os::error_text(errno));
  const fs::path dir = pattern;
  const std::string allowed = (dir / "allowed").string();
  const std::string sig = (dir / "manifest.sig").string();
  const std::string text = (dir / "manifest.txt").string();
  std::string line = "tarn ";
  line += shell::trim(signer);
  line += '\n';

  engine::Outcome<void> result;
  if (!write_private(allowed, line) || !write_private(sig, signature) || !write_private(text, manifest)) {
    result = engine::fail(engine::os::error_text(errno));
  } else {
    engine::os::CaptureOptions options;
    options.stdin_path = text;
    options.timeout = timeout;
    auto run = engine::os::run_captured(
        {"ssh-keygen", "-Y", "verify", "-I", "tarn", "-n", "tarn-update", "-f", allowed, "-s", sig}, options);
    if (!run && run.error.starts_with("timed out")) {
      // The tool is there but gave no word: a failed check, not a system that cannot check.
      result = engine::fail("the signature check " + run.error);
    } else if (!run) {
      result = engine::fail(std::string(kNoSignatureCheck));
    } else if (!run->status.success()) {
      std::string err = lossy(run->err);
      // ssh-keygen says why a signature fails on its standard output, not its error stream.
      if (shell::trim(err).empty()) err = lossy(run->out);
      if (old_ssh_keygen(err))
        result = engine::fail(std::string(kNoSignatureCheck));
      else
        result = engine::fail("the manifest's signature is wrong (" + std::string(shell::trim(err)) + ")");
    }
  }
  fs::remove_all(dir, ec);
  return result;
}

bool file_matches(const std::string& path, const ManifestFile& file) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<std::uint64_t>(st.st_size) != file.size) return false;
  auto out = run_captured({"sha256sum", "--", path});
  if (!out || out->size() < 64) return false;
  return shell::ascii_lower(std::string_view(*out).substr(0, 64)) == file.sha256;
}

}  // namespace orv::update
