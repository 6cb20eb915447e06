#include "engine/log/log.hpp"

int main() {
  engine::log::init({});
  ORV_LOG(info, "orv_client::main", "main: starting");
  return 0;
}
