/*
 * Counts open scopes on the engine and, when the count returns to zero, reports the store's write
 * failure state to the modules.
 */
#include "platform/scene/PrefsBatchScope.h"

#include "platform/scene/Engine.h"
#include "platform/store/PrefsStore.h"

namespace sk {

PrefsBatchScope::PrefsBatchScope(Engine& engine, bool showNotice)
    : engine_(engine), showNotice_(showNotice) {
    ++engine_.prefsBatchDepth_;
    engine_.prefs().BeginBatch();
}

void PrefsBatchScope::Commit() {
    // After an explicit Commit the destructor calls again; without this test the depth would fall
    // twice.
    if (!open_) return;
    open_ = false;
    engine_.prefs().CommitBatch();
    if (--engine_.prefsBatchDepth_ != 0) return;
    const auto failure = engine_.prefs().writeFailure();
    bool show = showNotice_ && !engine_.quitting();
    for (EngineModule* m : engine_.modules()) m->OnPrefsCommitted(engine_, failure, show);
}

}  // namespace sk
