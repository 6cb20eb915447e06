#include "siege/siege.hpp"

#include "screen/screen.hpp"

#include <atomic>

namespace orv::siege {
namespace {
std::atomic<std::uint8_t> g_siege_flag{0};
std::atomic<std::uint8_t> g_shop_rate{0};
}  // namespace

std::uint8_t siege_flag() { return g_siege_flag.load(std::memory_order_relaxed); }
void set_siege_flag(std::uint8_t value) { g_siege_flag.store(value, std::memory_order_relaxed); }

std::uint8_t shop_rate() { return g_shop_rate.load(std::memory_order_relaxed); }
void set_shop_rate(std::uint8_t rate) { g_shop_rate.store(rate, std::memory_order_relaxed); }

void reset_siege(engine::World& world) {
  world.insert_resource(SiegeTalk{});
  set_siege_flag(0);
}

void SiegePlugin::build(engine::App& app) {
  app.init_resource<SiegeTalk>();
  app.add_systems(engine::OnExit(screen::Screen::Playing), reset_siege);
}

}  // namespace orv::siege
