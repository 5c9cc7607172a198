// World ray casts against the colliders of the current engine.
#pragma once

#include <limits>

#include "platform/physics/Ray.h"
#include "platform/scene/SceneLoader.h"

namespace sk {

// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Every layer but "Ignore Raycast".
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
constexpr int kAllLayers = ~0;

class Physics {
public:
    static inline bool queriesHitTriggers = true;

    // The nearest enabled collider on an active object whose layer is in layerMask,
    // within maxDistance along the ray (its direction need not be unit length). Equal
    // distances go to the collider first in scene order.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace sk
