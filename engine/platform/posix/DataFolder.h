// Where the desktop keeps the player's data: $XDG_DATA_HOME/perch, else
// ~/.local/share/perch. The app's --data-dir replaces it.
#pragma once

#include <filesystem>

namespace engine {

std::filesystem::path DefaultDataFolder();

}  // namespace engine
