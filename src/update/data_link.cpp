/*
 * Resolves the real data folder and replaces a symbolic link by renaming a new one over it.
 */
#include "update/data_link.hpp"

namespace orv::update {

namespace fs = std::filesystem;

fs::path data_link_target(const fs::path& resources, std::error_code& ec) { return fs::canonical(resources / "Data", ec); }

bool point_data_link(const fs::path& link, const fs::path& target) {
  std::error_code ec;
  if (fs::read_symlink(link, ec) == target && !ec) return true;
  fs::path fresh = link;
  fresh += ".new";
  // A leftover from an interrupted run would make the link creation below fail.
  fs::remove(fresh, ec);
  fs::create_directory_symlink(target, fresh, ec);
  if (!ec) fs::rename(fresh, link, ec);
  if (!ec) return true;
  fs::remove(fresh, ec);
  return false;
}

}  // namespace orv::update
