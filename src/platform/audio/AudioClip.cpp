/*
 * Gives a clip its journal name, falling back to the path's last segment: "sounds/coin" yields
 * "coin".
 */
#include "platform/audio/AudioClip.h"

namespace sk {

SK_REGISTER_ASSET(AudioClip);

std::string AudioClip::ClipName() const {
    if (!name.empty()) return name;
    const std::string& path = assetPath();
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace sk
