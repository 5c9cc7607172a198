// The game's settings: the flat object of settings in assets/settings.json (ad unit
// identifiers, the privacy-policy address), read through the current engine's assets.
#pragma once

#include <string>

namespace sk {

class Settings {
public:
    // The text under key (a number or boolean as its JSON text). Throws
    // std::out_of_range when there is no such setting.
    static std::string Get(const std::string& key);
};

}  // namespace sk
