#pragma once
// Where updates come from and whom they must be signed by, and the platform names the test
// switches may pose as.
#include "web/web_jobs.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orv::update {

// The built-in signer: the public half of the release key.
inline constexpr std::string_view kBuiltInSigner =
    "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIPck0AFuGJsXljPTSu2pIQYkVUcQIMG5q60eFAKUA36z tarn@build";

// Trimmed, every trailing "/" removed.
std::string clean_source(std::string_view text);
// The update source: ORV_UPDATE (where honoured), else Resources/update.txt; nothing when there
// is none or it is empty.
std::optional<std::string> update_source(const std::optional<std::filesystem::path>& resources);
// ORV_UPDATE set (where honoured), or an update.txt in the resources folder.
bool update_enabled();
// ORV_UPDATE_SIGNER (where honoured), else the built-in key; trimmed.
std::string signer_key();

// "ipad, refused" gives ("ios", true); "linux" and unknown names give nothing.
std::optional<std::pair<std::string, bool>> parse_platform_spec(std::string_view text);

// The number after "<key>\t" on a line of the web front's answer (the web jobs' reader).
using web::keyed_number;

}  // namespace orv::update
