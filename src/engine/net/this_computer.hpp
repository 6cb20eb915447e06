#pragma once
// The one rule of which hosts are this computer: the name localhost (any letter case) and the
// loopback addresses, 127.0.0.0/8 and ::1 (also written in full, mapped from IPv4, or in
// brackets). Nothing else is: not a private LAN address, not 10.0.2.2, not a name that merely
// resolves to a loopback address, not "localhost." or "127.0.0.1." (a final dot makes a name
// the transport looks up, and a resolver may answer anything for it).
#include <string_view>

namespace engine::net {

bool is_local_host(std::string_view host);

}  // namespace engine::net
