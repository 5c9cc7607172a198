/*
 * Formats scene loads for the journal: "Menu" is recorded as "scene Menu".
 */
#include "platform/scene/Journal.h"

namespace sk {

void Journal::RecordSceneLoad(const std::string& sceneName) { Record("scene " + sceneName); }

}  // namespace sk
