// An empty holder class kept for authored data that may name it; it has no members.
#pragma once

namespace sk {

class StringHolder {
public:
    StringHolder() = delete;
};

}  // namespace sk
