// The static facades through which game code reaches the current engine's services.
#include "platform/core/RandomSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefs.h"
#include "platform/scene/Random.h"
#include "platform/store/PrefsStore.h"

namespace sk {

// The store answers with an optional, and value_or puts defaultValue in place of an empty one: a
// call with default 3 that finds nothing returns 3. The default is not written to the store here.
int Prefs::GetInt(const std::string& key, int defaultValue) {
    return Engine::Current().prefs().GetInt(key).value_or(defaultValue);
}
float Prefs::GetFloat(const std::string& key, float defaultValue) {
    return Engine::Current().prefs().GetFloat(key).value_or(defaultValue);
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Engine::Current().prefs().GetString(key).value_or(defaultValue);
}
// Engine::Current() is asked on every call, so a write goes to whichever engine is current at that
// moment.
void Prefs::SetInt(const std::string& key, int value) { Engine::Current().prefs().SetInt(key, value); }
void Prefs::SetFloat(const std::string& key, float value) {
    Engine::Current().prefs().SetFloat(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Engine::Current().prefs().SetString(key, value);
}
bool Prefs::HasKey(const std::string& key) { return Engine::Current().prefs().HasKey(key); }
void Prefs::DeleteKey(const std::string& key) { Engine::Current().prefs().DeleteKey(key); }
void Prefs::DeleteAll() { Engine::Current().prefs().DeleteAll(); }

int Random::Range(int minInclusive, int maxExclusive) {
    return Engine::Current().random().Range(int32_t(minInclusive), int32_t(maxExclusive));
}
// The argument types pick the overload: Range(0, 3) draws an int from 0, 1 and 2, while
// Range(0.0f, 3.0f) comes here and may give 3.
float Random::Range(float min, float max) { return Engine::Current().random().Range(min, max); }

}  // namespace sk
