// Where the game keeps its saved data when no directory is given on the command line.
#pragma once

#include <filesystem>

namespace sk {

// $XDG_DATA_HOME/stallkeeper, or $HOME/.local/share/stallkeeper when XDG_DATA_HOME
// is unset, empty or not absolute. Throws std::runtime_error when no home
// directory can be found at all.
std::filesystem::path DefaultDataDir();

}  // namespace sk
