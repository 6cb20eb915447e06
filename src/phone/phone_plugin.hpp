#pragma once
// The phone platform's plugin. On this platform it adds nothing: the phone's keys and soft
// keyboard are the phone app's (src/phone_app); the plugin keeps its place in the start-up order.
namespace engine {
class App;
}

namespace orv::phone {

struct PhonePlugin {
  void build(engine::App&) {}
};

}  // namespace orv::phone
