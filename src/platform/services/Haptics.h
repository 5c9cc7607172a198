// Short vibrations that acknowledge a touch. Each one is journalled; a backend plays
// it on a device (none on the desktop, where there is nothing to vibrate).
#pragma once

#include <memory>

#include "platform/scene/Engine.h"

namespace sk {

enum class HapticFeedback { Selection, Medium, Heavy };

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticFeedback feedback) = 0;
};

class Haptics {
public:
    static void Selection();
    static void MediumImpact();
    static void HeavyImpact();
    // Replaces the current engine's backend (nullptr: journal only).
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
};

// The per-engine backend behind Haptics.
class HapticsModule : public EngineModule {
public:
    void Play(HapticFeedback feedback);
    std::unique_ptr<HapticsBackend> backend;
};

}  // namespace sk
