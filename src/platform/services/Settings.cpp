/*
 * Looks up one setting as text through the current engine's assets, caching nothing here.
 */
#include "platform/services/Settings.h"

#include <stdexcept>

#include "platform/core/Value.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace sk {

std::string Settings::Get(const std::string& key) {
    const Value& settings = Engine::Current().assets().Settings();
    // Settings that are not a JSON object take the same throw as a missing key.
    const Value* value = settings.IsObject() ? settings.Find(key) : nullptr;
    if (!value) throw std::out_of_range("No setting \"" + key + "\" in settings.json");
    // Numbers and booleans read as their JSON text.
    return value->IsString() ? value->AsString() : value->Dump();
}

}  // namespace sk
