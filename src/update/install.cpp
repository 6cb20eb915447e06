/*
 * Brings the per-user app folder up to the release that the update source offers. run_update
 * fetches the signed manifest, picks the files that differ, downloads each as gzip into app.parts,
 * unpacks and checks it, then assembles app.next and renames it to app. Unchanged files come from
 * the running installation. Progress goes out through the context's sink, and the stop token is
 * polled while curl is downloading. Work happens beside app until the final renames, so a failure
 * before them leaves the installed release as it was.
 */
#include "update/install.hpp"

#include "engine/log/log.hpp"
#include "engine/os/files.hpp"
#include "engine/os/process.hpp"
#include "shell/text.hpp"
#include "update/data_link.hpp"
#include "update/identity.hpp"
#include "update/log_target.hpp"
#include "update/settings.hpp"
#include "update/tools.hpp"
#include "shell/build_identity.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <thread>

namespace orv::update {

namespace fs = std::filesystem;

std::string release_address(std::string_view source) {
  std::string address(source);
  address += '/';
  address += kPlatform;
  address += '-';
  address += kArch;
  return address;
}

// The signature covers the raw bytes, so it is checked before they are parsed. The text is handed
// back unchanged beside the parsed form, because run_update writes it into the new release.
engine::Outcome<VerifiedManifest> fetch_verified_manifest(const RunContext& run) {
  if (!run.resources.has_parent_path() || run.resources.parent_path() == run.resources) return engine::fail("no Contents");
  const std::string base = release_address(run.source);
  auto text = curl_fetch(base + "/manifest.txt");
  if (!text) return engine::fail(text.error);
  auto signature = curl_fetch(base + "/manifest.txt.sig");
  if (!signature) return engine::fail(signature.error);
  if (auto checked = verify_manifest_signature(*text, *signature, signer_key()); !checked)
    return engine::fail(checked.error);
  if (!shell::is_utf8(*text)) return engine::fail("the manifest isn't text");
  auto manifest = parse_manifest(*text);
  if (!manifest) return engine::fail("a broken manifest");
  return VerifiedManifest{std::move(*manifest), std::move(*text)};
}

// Content is compared through the two manifests' hashes; on disk only presence is looked at. If
// the old manifest lists a and b, and the new one lists a unchanged, b with another hash and c,
// then b and c are fetched, and a too if it is gone from the root.
std::vector<std::string> files_to_fetch(const Manifest& fresh, const std::optional<Manifest>& installed,
                                        const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& [path, file] : fresh.files) {
    bool fetch = !installed || installed->files.empty();
    if (!fetch) {
      auto have = installed->files.find(path);
      std::error_code ec;
      // symlink_status does not follow links, so a link counts as present even when its target is
      // gone.
      fetch = have == installed->files.end() || have->second.sha256 != file.sha256 ||
              !fs::exists(fs::symlink_status(root / path, ec));
    }
    if (fetch) out.push_back(path);
  }
  std::sort(out.begin(), out.end());
  return out;
}

engine::Outcome<void> gunzip_file(const std::string& in, const std::string& out, std::uint64_t limit,
                                  std::string_view name) {
  gzFile source = gzopen(in.c_str(), "rb");
  // gzopen can fail without setting errno, so a zero is reported as an I/O error.
  if (!source) return engine::fail(engine::os::error_text(errno ? errno : EIO));
  // O_TRUNC drops what an earlier run left, and O_NOFOLLOW fails on a link instead of writing
  // through it.
  int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    // gzclose may overwrite errno, so it is kept first.
    int e = errno;
    gzclose(source);
    return engine::fail(engine::os::error_text(e));
  }
  std::vector<char> buffer(1 << 16);
  std::uint64_t written = 0;
  engine::Outcome<void> result;
  for (;;) {
    int n = gzread(source, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n < 0) {
      int code = 0;
      const char* why = gzerror(source, &code);
      result = engine::fail(why ? why : "a broken gzip stream");
      break;
    }
    if (n == 0) {
      // A stream cut short reads as its end; zlib tells it apart only here.
      int code = 0;
      const char* why = gzerror(source, &code);
      if (code != Z_OK && code != Z_STREAM_END) result = engine::fail(why ? why : "a broken gzip stream");
      break;
    }
    written += static_cast<std::uint64_t>(n);
    // Tested before the write, so the output never grows past the limit. With a limit of 100000, a
    // first block of 65536 is written; a second full block makes 131072 and ends the run with
    // 65536 bytes on disk.
    if (written > limit) {
      result = engine::fail("more data than the manifest says");
      break;
    }
    // write may take only part of the block or be interrupted by a signal, so it goes on from the
    // offset reached.
    for (std::size_t off = 0; off < static_cast<std::size_t>(n);) {
      ssize_t w = ::write(fd, buffer.data() + off, static_cast<std::size_t>(n) - off);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        result = engine::fail(engine::os::error_text(errno));
        break;
      }
      off += static_cast<std::size_t>(w);
    }
    if (!result) break;
  }
  gzclose(source);
  // Some file systems report a failed write only at close. An earlier error is kept, as it is
  // nearer the cause.
  if (::close(fd) != 0 && result) result = engine::fail(engine::os::error_text(errno));
  if (!result) return engine::fail(std::string(name) + ": " + result.error);
  return result;
}

// A size of 1000000 gives 1000000 + 1000 + 65536 = 1066536, and an empty file may still take
// 65536.
std::uint64_t packed_ceiling(std::uint64_t size) { return size + size / 1000 + (std::uint64_t{64} << 10); }

namespace {

// curl's exit code for a download whose announced length passes --max-filesize.
constexpr int kCurlTooLarge = 63;

// done and total count bytes, by download size once the remote sizes are known; file is the number
// of the current file, starting at 1.
struct Totals {
  std::uint64_t done = 0, total = 0, file = 0, files = 0;
};

// The sum is held to the total, because a download can turn out larger than the size counted for
// it.
void send_progress(const RunContext& run, const Totals& t, std::uint64_t extra) {
  run.sink(Progress{std::min(t.done + extra, t.total), t.total, t.file, t.files});
}

// A missing file counts as 0, which covers the time before curl has created its output.
std::uint64_t size_on_disk(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// Reads to the end of the stream but stops keeping text once 64 KiB are held, so a talkative child
// cannot fill memory.
std::string read_all(int fd) {
  std::string out;
  if (fd < 0) return out;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (out.size() < (1u << 16)) out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

// Downloads into `target` (resuming what is there), never past `cap` bytes: a mirror that sends
// more is cut off, and nothing of its download is kept.
engine::Outcome<void> curl_download(const RunContext& run, const std::string& address, const std::string& target,
                                    bool resume, const Totals& totals, std::uint64_t cap) {
  std::vector<std::string> argv{"curl"};
  for (auto& option : curl_options()) argv.push_back(std::move(option));
  if (resume) {
    // "-C -" makes curl take the resume offset from the size of the output file.
    argv.emplace_back("-C");
    argv.emplace_back("-");
  }
  // curl refuses an announced length past the cap itself; the size on disk is watched for the rest.
  argv.insert(argv.end(), {"--max-filesize", std::to_string(cap), "-o", target, "--", address});
  const auto refuse = [&] {
    std::error_code ec;
    fs::remove(target, ec);
    return engine::fail(address + ": more bytes than the manifest's size allows (" + std::to_string(cap) + ")");
  };
  engine::os::SpawnOptions options;
  options.in = engine::os::Stdio::null;
  options.err = engine::os::Stdio::pipe;
  // The early returns below, such as the one on a stop request, thereby end curl too.
  options.kill_on_drop = true;
  auto child = engine::os::spawn(argv, options);
  if (!child) return engine::fail(child.error);
  for (;;) {
    // The status is taken before the size. Once curl is seen to have exited, the size read after
    // it is final, so the cap check cannot miss its last bytes.
    auto status = child->try_wait();
    if (!status) return engine::fail(status.error);
    const std::uint64_t size = size_on_disk(target);
    if (size > cap) {
      if (!status->has_value()) (void)child->kill();
      return refuse();
    }
    send_progress(run, totals, size);
    if (status->has_value()) {
      std::string err = read_all(child->stderr_fd());
      // The error text ends up in a message, so output that is not UTF-8 is dropped and the
      // address stands alone.
      if (!shell::is_utf8(err)) err.clear();
      if ((*status)->success()) return {};
      if ((*status)->code == kCurlTooLarge) return refuse();
      return engine::fail(address + ": " + std::string(shell::trim(err)));
    }
    // Looked at only while curl still runs: a download that has just finished counts even if a
    // stop was requested. The partial file stays for a later resume.
    if (run.stop.stop_requested()) return engine::fail("stopped");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
}

// Asks for the headers alone. When several Content-Length lines come back, the last one that
// parses wins; nothing is returned if curl fails or no line parses.
std::optional<std::uint64_t> remote_size(const RunContext& run, const std::string& address) {
  std::vector<std::string> argv{"curl"};
  for (auto& option : curl_options()) argv.push_back(std::move(option));
  argv.insert(argv.end(), {"-I", "--", address});
  auto out = run_captured(argv);
  if (!out) return std::nullopt;
  std::optional<std::uint64_t> size;
  std::string_view text = *out;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    if (shell::ascii_lower(shell::trim(line.substr(0, colon))) != "content-length") continue;
    if (auto n = shell::parse_unsigned<std::uint64_t>(shell::trim(line.substr(colon + 1)))) size = n;
  }
  return size;
}

engine::Outcome<void> make_parent(const fs::path& target) {
  if (!target.has_parent_path()) return engine::fail("bad path");
  return engine::os::create_dirs(target.parent_path().string(), 0755);
}

std::string sys_error(const std::error_code& ec) { return ec.message(); }

engine::Outcome<void> set_mode(const fs::path& path, unsigned mode) {
  if (::chmod(path.c_str(), mode) != 0) return engine::fail(engine::os::error_text(errno));
  return {};
}

}  // namespace

// The order matters: manifest, downloads, unchanged files, data link, manifest file, swap.
// app.next is complete before app is touched.
engine::Outcome<bool> run_update(const RunContext& run) {
  auto fresh = fetch_verified_manifest(run);
  if (!fresh) return engine::fail(fresh.error);
  const Manifest& m = fresh->manifest;
  const fs::path root = run.resources.parent_path();

  std::optional<Manifest> installed;
  // An unreadable or broken manifest leaves this empty, so the installed release counts as 0 and
  // the whole manifest is fetched.
  if (auto text = engine::os::read_text_file((run.resources / "manifest.txt").string(), 16u << 20))
    installed = parse_manifest(*text);
  const std::uint64_t installed_release = installed ? installed->release : 0;
  if (installed_release >= m.release) {
    ORV_LOG(info, kLog, "update: up to date (release {})", installed_release);
    return false;
  }

  const std::vector<std::string> fetch = files_to_fetch(m, installed, root);
  std::uint64_t manifest_bytes = 0;
  for (const auto& path : fetch) manifest_bytes += m.files.at(path).size;
  ORV_LOG(info, kLog, "update: release {} over {}: {} of {} files to fetch ({} MB), build {} over {}", m.release,
          installed_release, fetch.size(), m.files.size(), manifest_bytes / 1'000'000,
          m.build ? std::to_string(*m.build) : std::string("?"), shell::build_number());

  // Set only after the release check, so a run that finds nothing newer leaves the flag alone.
  update_fetching().store(true);
  if (m.build) run.sink(Fetching{*m.build});

  const fs::path next = run.user / "app.next";
  const fs::path parts = run.user / "app.parts";
  const fs::path app = run.user / "app";
  const fs::path old = run.user / "app.old";
  std::error_code ec;
  // A half-built app.next is thrown away, while app.parts is kept so that finished parts and
  // partial downloads can be used again.
  fs::remove_all(next, ec);
  if (auto made = engine::os::create_dirs(parts.string(), 0700); !made) return engine::fail(made.error);

  // The unpacked sizes serve as the total until the remote sizes are known.
  Totals totals{0, manifest_bytes, 0, fetch.size()};
  send_progress(run, totals, 0);
  const std::string base = release_address(run.source);
  std::vector<std::uint64_t> sizes;
  std::uint64_t download_total = 0;
  for (const auto& path : fetch) {
    const ManifestFile& file = m.files.at(path);
    // Without an answer the unpacked size stands in. sizes runs parallel to fetch, so sizes[i]
    // belongs to fetch[i].
    std::uint64_t size = remote_size(run, base + "/files/" + file.sha256 + ".gz").value_or(file.size);
    sizes.push_back(size);
    download_total = size > UINT64_MAX - download_total ? UINT64_MAX : download_total + size;  // a mirror's length, unchecked
  }
  totals.total = download_total;

  for (std::size_t i = 0; i < fetch.size(); ++i) {
    const std::string& path = fetch[i];
    const ManifestFile& file = m.files.at(path);
    totals.file = i + 1;
    const fs::path target = next / path;
    if (auto made = make_parent(target); !made) return engine::fail(made.error);
    // Parts are named by hash, so two paths with the same content share one download: the second
    // finds the part already matching.
    const std::string part = (parts / file.sha256).string();
    if (file_matches(part, file)) {
      send_progress(run, totals, sizes[i]);
    } else {
      const std::string packed = part + ".gz";
      const std::string address = base + "/files/" + file.sha256 + ".gz";
      const std::uint64_t cap = packed_ceiling(file.size);
      auto got = curl_download(run, address, packed, true, totals, cap);
      if (!got) {
        // After a stop the packed file is left for the next run. After another failure it is
        // removed and tried once more from the start, since the partial file itself may be what
        // cannot be resumed.
        if (run.stop.stop_requested()) return engine::fail(got.error);
        fs::remove(packed, ec);
        got = curl_download(run, address, packed, false, totals, cap);
        if (!got) return engine::fail(got.error);
      }
      if (auto unpacked = gunzip_file(packed, part, file.size, path); !unpacked) {
        fs::remove(packed, ec);
        fs::remove(part, ec);
        return engine::fail(unpacked.error);
      }
      fs::remove(packed, ec);
      // The manifest describes the unpacked file, so the check can only come after unpacking.
      if (!file_matches(part, file)) {
        fs::remove(part, ec);
        return engine::fail(path + " came damaged");
      }
    }
    // Adds the size counted beforehand, not the bytes received, so that done arrives at the total
    // after the last file.
    totals.done += sizes[i];
    // Copied, not moved, so the part is still there for another path with the same hash or for a
    // later run.
    fs::copy_file(part, target, fs::copy_options::overwrite_existing, ec);
    if (ec) return engine::fail(path + ": " + sys_error(ec));
    if (path.starts_with("MacOS/") || path == kProgramName)
      if (auto moded = set_mode(target, 0755); !moded) return engine::fail(moded.error);
  }

  for (const auto& [path, file] : m.files) {
    if (std::find(fetch.begin(), fetch.end(), path) != fetch.end()) continue;
    const fs::path target = next / path;
    if (auto made = make_parent(target); !made) return engine::fail(made.error);
    // A hard link costs no space or copying; where it cannot be made, for instance across file
    // systems, the file is copied.
    fs::create_hard_link(root / path, target, ec);
    if (ec) {
      ec.clear();
      fs::copy_file(root / path, target, fs::copy_options::overwrite_existing, ec);
      if (ec) return engine::fail(path + ": " + sys_error(ec));
    }
  }

  if (fs::exists(next / kProgramName, ec))
    if (auto moded = set_mode(next / kProgramName, 0755); !moded) return engine::fail(moded.error);

  // The resolved path is absolute, so the link still holds after app.next is renamed to app.
  const fs::path data = data_link_target(run.resources, ec);
  if (ec) return engine::fail(sys_error(ec));
  if (auto made = engine::os::create_dirs((next / "Resources").string(), 0755); !made) return engine::fail(made.error);
  fs::create_directory_symlink(data, next / "Resources" / "Data", ec);
  if (ec) return engine::fail(sys_error(ec));
  // Written as received, so the file matches the bytes that were signed.
  if (auto wrote = engine::os::write_file_atomic((next / "Resources" / "manifest.txt").string(), fresh->text, 0644);
      !wrote)
    return engine::fail(wrote.error);

  // The old backup has to go first, because a folder cannot be renamed over one that is not empty.
  fs::remove_all(old, ec);
  ec.clear();
  // symlink_status also finds an app that is a dangling link, which is then moved aside like a
  // folder.
  if (fs::exists(fs::symlink_status(app, ec))) {
    fs::rename(app, old, ec);
    if (ec) return engine::fail(sys_error(ec));
  }
  fs::rename(next, app, ec);
  if (ec) return engine::fail(sys_error(ec));
  // The parts go only after the swap; a run that fails earlier keeps them.
  fs::remove_all(parts, ec);
  ORV_LOG(info, kLog, "update: release {} installed in {}", m.release, app.string());
  return true;
}

}  // namespace orv::update
