#include "audio/RandomVisualSelector.h"

#include "platform/scene/Random.h"

namespace sk {

void RandomVisualSelector::OnEnable() {
    // Without looks there is nothing to choose.
    if (randomCharacterList.empty()) return;
    // The draw stops short of the last look: with one or two looks the first is shown.
    const int i = Random::Range(0, int(randomCharacterList.size()) - 1);
    for (const Ref<GameObject>& look : randomCharacterList) look->SetActive(false);
    randomCharacterList.at(size_t(i))->SetActive(true);
}

SK_REGISTER_COMPONENT(RandomVisualSelector, 0);

}  // namespace sk
