/*
 * Records each scene load as "scene " followed by the scene's name.
 */
#include "platform/Journal.h"

#include "platform/Scene.h"

namespace sk {

void Journal::OnSceneLoaded(Scene& scene) { Record("scene " + scene.name()); }

}  // namespace sk
