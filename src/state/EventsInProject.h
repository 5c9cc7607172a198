// Static event holders of the game. The order points raise the removal event when a
// customer leaves their trigger volume; the landing event is kept for subscribers.
#pragma once

#include "platform/core/Event.h"

namespace sk {

class OrderPlacingPointData;

class EventsInProject {
public:
    EventsInProject() = delete;

    class GameEvents {
    public:
        GameEvents() = delete;
        static inline Event<OrderPlacingPointData&> GetLandingPointDataEvent;
        static inline Event<OrderPlacingPointData&> RemoveOrderPlacingPointDataEvent;
    };
    class EconomyEvents {
    public:
        EconomyEvents() = delete;
    };
    class UIEvents {
    public:
        UIEvents() = delete;
    };
};

}  // namespace sk
