/*
 * Decides at start-up whether an installed newer release should replace this process, and does so
 * with exec. hand_over_to_update collects the folders and the executable path, asks plan_hand_over
 * for a plan and replaces the process only when it gets one. plan_hand_over compares release
 * numbers first and runs installed_release_fault only on a newer app, so an ordinary start does
 * not hash the program. When hand_over_to_update returns, the running bundle carries on.
 */
#include "update/hand_over.hpp"

#include "engine/os/files.hpp"
#include "engine/os/process.hpp"
#include "paths/folders.hpp"
#include "shell/release.hpp"
#include "update/data_link.hpp"
#include "update/identity.hpp"
#include "update/manifest.hpp"
#include "update/tools.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace orv::update {

namespace fs = std::filesystem;

namespace {

// Compares whole path components, not characters: "/u/app.old/x" is inside "/u/app.old",
// "/u/app.older/x" is not. The folder counts as inside itself. Links are not resolved here, so the
// caller passes a resolved folder.
bool inside(const fs::path& path, const fs::path& folder) {
  auto p = path.lexically_normal();
  auto f = folder.lexically_normal();
  auto [a, b] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
  return a == f.end();
}

// Owned by us, not a link, and writable by nobody else.
bool owned_and_private(const fs::path& path, bool folder) {
  // lstat describes a link itself, not its target, so a link fails the type check below.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return false;
  return st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

std::string program_file_fault(const fs::path& file) {
  struct stat st {};
  if (!file.is_absolute() || ::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return file.string() + " is no program file";
  if ((st.st_uid != ::getuid() && st.st_uid != 0) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return file.string() + " may be changed by others";
  return {};
}

// The checks run from cheap to costly and the first fault is returned. Ownership comes before the
// manifest is read, because a manifest others could write would prove nothing about the program.
std::string installed_release_fault(const fs::path& app) {
  const fs::path program = app / kProgramName;
  const fs::path manifest_path = app / "Resources" / "manifest.txt";
  for (const fs::path& folder : {app, app / "Resources"})
    if (!owned_and_private(folder, true)) return folder.string() + " is not this user's own";
  for (const fs::path& file : {manifest_path, program})
    if (!owned_and_private(file, false)) return file.string() + " is not this user's own file";
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0 || (st.st_mode & S_IXUSR) == 0) return program.string() + " is not executable";
  auto text = engine::os::read_text_file(manifest_path.string(), 16u << 20);
  if (!text) return manifest_path.string() + ": " + text.error;
  auto manifest = parse_manifest(*text);
  if (!manifest) return manifest_path.string() + ": a broken manifest";
  auto entry = manifest->files.find(std::string(kProgramName));
  if (entry == manifest->files.end()) return "the manifest does not list the program";
  if (!file_matches(program.string(), entry->second)) return program.string() + " differs from its manifest";
  return {};
}

std::optional<HandOver> plan_hand_over(const std::optional<fs::path>& resources, const fs::path& user,
                                       const std::optional<std::string>& exe, std::string* refusal) {
  if (!resources) return std::nullopt;
  const fs::path app = user / "app";
  const fs::path old = user / "app.old";
  std::error_code ec;
  // Without a known executable path app.old stays, since this process might be running from it.
  if (exe) {
    fs::path real_old = fs::weakly_canonical(old, ec);
    if (ec || !inside(fs::path(*exe), real_old)) fs::remove_all(old, ec);
  }
  const fs::path root = resources->parent_path();
  if (root.empty()) return std::nullopt;
  const std::uint64_t mine = shell::installed_release(root);
  const fs::path real_app = fs::canonical(app, ec);
  if (ec || !exe || mine == 0) return std::nullopt;
  // Running from the installed app already, so there is nothing to hand over to.
  if (fs::path real_root = fs::canonical(root, ec); !ec && real_root == real_app) return std::nullopt;
  const std::uint64_t theirs = shell::installed_release(real_app);
  // Only a strictly newer release takes over: with 12 here, an installed 12 or 11 is left alone
  // and 13 goes on to the checks.
  if (mine >= theirs) return std::nullopt;

  if (std::string fault = installed_release_fault(real_app); !fault.empty()) {
    if (refusal) *refusal = std::move(fault);
    return std::nullopt;
  }
  // The data link points at the running installation's "Data" as its path reads, unresolved;
  // errors leave it as it was.
  (void)point_data_link(real_app / "Resources" / "Data", *resources / "Data");
  HandOver plan;
  plan.program = real_app / kProgramName;
  plan.app = real_app;
  plan.release = theirs;
  // The folder that holds the installation: resources "/opt/game/Resources" give root "/opt/game"
  // and origin "/opt". A root without a separate parent stands for itself.
  plan.origin = root.has_parent_path() && root.parent_path() != root ? root.parent_path().string() : root.string();
  return plan;
}

// The kernel ends each argument with a zero byte, so "prog\0-a\0\0" gives "-a" and an empty
// argument. An unreadable file gives no arguments.
std::vector<std::string> program_arguments() {
  std::vector<std::string> args;
  auto bytes = engine::os::read_file("/proc/self/cmdline", 1u << 20);
  if (!bytes) return args;
  std::string current;
  bool first = true;
  for (std::uint8_t b : *bytes) {
    if (b != 0) {
      current.push_back(static_cast<char>(b));
      continue;
    }
    if (!first) args.push_back(current);
    first = false;
    current.clear();
  }
  return args;
}

void hand_over_to_update() {
  auto resources = paths::resources_dir();
  if (!resources) return;
  auto exe = engine::os::executable_path();
  std::optional<std::string> exe_path;
  if (exe) exe_path = *exe;
  std::string refusal;
  auto plan = plan_hand_over(resources, paths::user_dir(), exe_path, &refusal);
  if (!plan) {
    if (!refusal.empty())
      std::fprintf(stderr, "update: the installed release is not trusted (%s), running the bundle\n", refusal.c_str());
    return;
  }
  std::fprintf(stderr, "update: handing over to release %llu in %s\n", static_cast<unsigned long long>(plan->release),
               plan->app.c_str());
  std::vector<std::string> argv{plan->program.string()};
  for (auto& arg : program_arguments()) argv.push_back(std::move(arg));
  // On success exec does not return, so the line below runs only after a failure.
  std::string error = engine::os::exec_replace(argv, {{"ORV_ORIGIN", plan->origin}});
  std::fprintf(stderr, "update: the updated copy didn't start (%s), running the bundle\n", error.c_str());
}

}  // namespace orv::update
