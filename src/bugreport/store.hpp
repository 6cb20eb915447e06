#pragma once
// The store folder (ORV_STORE, else the per-user folder) and its small files: the run marker, the
// run log and the crash signature. Errors of writes and removals are ignored: these files only
// help the next start explain this run.
#include "shell/switches.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::bugreport {

std::filesystem::path store_dir();
std::optional<std::string> read_store_file(std::string_view name);
void write_store_file(std::string_view name, std::string_view text);
void remove_store_file(std::string_view name);

using Facts = std::vector<std::pair<std::string, std::string>>;
// The facts that head every report: build, version, platform and the operating system.
Facts report_header_facts();

// A test run that did not ask for reports keeps markers, crash capture and reports off.
using shell::quiet_test_run;

}  // namespace orv::bugreport
