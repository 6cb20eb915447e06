// Until the item model builder is connected here the Rudav has no body; its bookkeeping runs.
#include "founder_pet/seams.hpp"

namespace orv::founder_pet {

std::size_t spawn_rudav_body(engine::World&, engine::Entity, std::uint8_t) { return 0; }

}  // namespace orv::founder_pet
