#pragma once
// The client's version line on the front: "build <commit> (<project version>)", the commit as git
// describes the tree it was built from ("local" outside a git checkout).
#include <string>

namespace orv::login {

std::string version_text();

}  // namespace orv::login
