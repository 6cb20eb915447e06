#pragma once
// The scenes below the actors (the select stage, the ship's deck, the showcase) stand characters
// built by the actors' model assembly: the program hands them its builders at start-up.
namespace engine {
class App;
}

namespace orv::startup {

void install_character_models(engine::App& app);

}  // namespace orv::startup
