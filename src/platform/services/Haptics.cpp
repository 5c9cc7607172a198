/*
 * Sends each haptic request to the current engine's module, which journals it by name and then
 * forwards it to the backend if there is one. The static functions only choose the feedback kind.
 */
#include "platform/services/Haptics.h"

#include "platform/scene/Journal.h"

namespace sk {

void HapticsModule::Play(HapticFeedback feedback) {
    switch (feedback) {
        case HapticFeedback::Selection:
            Journal::Write("haptic selection");
            break;
        case HapticFeedback::Medium:
            Journal::Write("haptic medium");
            break;
        case HapticFeedback::Heavy:
            Journal::Write("haptic heavy");
            break;
    }
    // The journal line is already written here, so it appears with or without a backend.
    if (backend) backend->Play(feedback);
}

void Haptics::Selection() {
    Engine::Current().Module<HapticsModule>().Play(HapticFeedback::Selection);
}
void Haptics::MediumImpact() {
    Engine::Current().Module<HapticsModule>().Play(HapticFeedback::Medium);
}
void Haptics::HeavyImpact() {
    Engine::Current().Module<HapticsModule>().Play(HapticFeedback::Heavy);
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    Engine::Current().Module<HapticsModule>().backend = std::move(backend);
}

}  // namespace sk
