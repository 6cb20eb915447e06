#pragma once
// The game connection's values that must match the servers: key sets, check bytes, the login key
// and client serial, the service key and hosts. Read from the settings (net.* rows of
// src/settings/defaults.inc, replaceable at run time through ORV_SETTINGS).
#include "net/cipher.hpp"
#include "net/login.hpp"

#include <string>
#include <vector>

namespace orv::net {

struct NetConfig {
  std::array<KeySet, 2> sending{};    // set 0, set 1
  std::array<KeySet, 2> receiving{};
  CheckBytes check{};
  LoginKey login_key{};
  LoginKey chat_ticket_key{};  // the chat-room format's scramblings, not secrets (the login key unless set)
  LoginKey chat_line_key{};
  std::string client_serial;          // 16 characters
  std::vector<std::uint8_t> public_key;  // 65-byte SEC1 point
  std::string brand_mark;             // 3 characters
  std::string label;                  // 7 characters
  std::string connect_host;
  std::string fallback_address;
  std::vector<std::string> official_hosts;  // connect host, fallback, then the others
};

// Reads and checks every net.* setting; the error names the first bad one.
Expected<NetConfig> load_net_config();

// Fresh ciphers (serial 0) from key set 0 or 1.
PacketCipher sending_keys(const NetConfig& config, int set);
PacketCipher receiving_keys(const NetConfig& config, int set);

// Parses "0x1b96b 0x2ff43 ..." or decimal words, separated by spaces or commas.
std::optional<std::vector<std::uint32_t>> parse_words(std::string_view text);

}  // namespace orv::net
