#pragma once
// The update's external programs, each started from an argument vector: curl for transfers,
// ssh-keygen for the manifest's signature, sha256sum for every file.
#include "engine/os/outcome.hpp"
#include "update/manifest.hpp"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace orv::update {

inline constexpr std::string_view kNoSignatureCheck =
    "this system can't check the update's signature (no ssh-keygen -Y)";

// curl's options shared by every transfer: https and file addresses, redirects to https only.
std::vector<std::string> curl_options();

// Runs to the end with standard input closed; the output, or the start error, or on a non-zero
// exit its trimmed standard error.
engine::Outcome<std::string> run_captured(const std::vector<std::string>& argv);

// The body at the address; errors read "<url>: <why>".
engine::Outcome<std::string> curl_fetch(std::string_view url);

// Checks the detached signature of the manifest against the signer's key line, in a private
// folder made for the check (random name, owner only) and removed after it. A check that runs
// past `timeout` fails with that; only a system without the tool gives kNoSignatureCheck.
engine::Outcome<void> verify_manifest_signature(std::string_view manifest, std::string_view signature,
                                                std::string_view signer,
                                                std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The file is a regular file of the manifest's size whose SHA-256 is the manifest's.
bool file_matches(const std::string& path, const ManifestFile& file);

}  // namespace orv::update
