// The engine's audio output: holds the backend (silent headless one by default; the
// desktop app installs its own before a scene plays anything).
#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/scene/Engine.h"

namespace sk {

class AudioModule : public EngineModule {
public:
    AudioModule() : backend_(std::make_unique<HeadlessAudioBackend>()) {}

    AudioBackend& backend() { return *backend_; }
    // Sources already playing are not carried over to the new backend.
    void SetBackend(std::unique_ptr<AudioBackend> backend) {
        if (backend) backend_ = std::move(backend);
    }

private:
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace sk
