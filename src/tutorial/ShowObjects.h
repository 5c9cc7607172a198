// The tutorial task "open the lemonade crate". The lemonade stand announces each
// opened crate through `boxOpenEvent`; the task listens only while its object is
// shown, that is while it is the current task. Activated while the lemonade stand's
// first point is already unlocked, it completes at once.
#pragma once

#include "platform/core/Event.h"
#include "tutorial/FtueItemBase.h"

namespace sk {

class ShowObjects : public FtueItemBase {
    SK_TYPE(ShowObjects)
public:
    // Raised by the lemonade stand after one of its crates was opened.
    static inline Event<> boxOpenEvent;

    void Activate() override;
    void TaskCompleted() override;
    void OnBoxOpen();

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Reflect(V& v) {
        FtueItemBase::Reflect(v);
        v.Method("OnBoxOpen", &ShowObjects::OnBoxOpen);
    }

private:
    void CloseButtonPressed();
    // Whether the lemonade stand's first service point is unlocked.
    static bool LemonadeCrateOpened();
};

}  // namespace sk
