#pragma once
#include "engine/core/world.hpp"
// Crash-type reports (panic, signal, unclean exit, hang, freeze) on their way to the web front:
// the crash line that heads them, the post with its fall-back from /crash to /report, the one-shot
// thread that posts without holding up the frame loop, and the start-up re-send of bug reports an
// earlier run could not deliver.
#include "telemetry/device_facts.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::bugreport {

using telemetry::Facts;

// "crash\tkind=<kind>\t<key>=<value>..." with control characters dropped from each value and the
// value cut to 80 characters; a pair whose value is empty is left out.
std::string crash_line(std::string_view kind, const Facts& facts, const Facts& extras);

// The crash line, an empty line and the body to /crash; a front without that endpoint (404, 405)
// gets the body alone on /report. Never retried. Blocks.
void post_crash_report(const std::string& line, const std::string& body);

// post_crash_report on a one-shot thread of its own.
void post_crash_report_async(engine::World& world, std::string line, std::string body);

// What a report may not carry: every account name this run has seen (online::accounts_seen) and
// ORV_USER become "<account>" in any letter case, and the lines about whispers are left out.
std::string scrub_report_text(std::string_view text);

// The reports folder: ORV_REPORTS, else "reports" in the per-user folder.
std::filesystem::path reports_dir();
// Where a report goes when the reports folder cannot be made: "reports-local" in the per-user
// folder. Its undelivered reports are sent again at the next start as well.
std::filesystem::path local_reports_dir();
// unsent.txt in a report folder when it is a regular file.
std::optional<std::filesystem::path> unsent_report_file(const std::filesystem::path& folder);
// Posts each file in order; a sent (or 413) file goes, any other failure stops with the rest kept.
void send_unsent_thread(std::vector<std::filesystem::path> files);
// Start-up: the five newest undelivered reports of both folders (newest by folder name) go again
// on a thread of their own.
void resend_unsent_reports(engine::World& world);

}  // namespace orv::bugreport
