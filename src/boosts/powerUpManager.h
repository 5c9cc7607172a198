// Keeps the power-up menu current: which unbought cards the coins pay, the red hint
// arrow, the up-arrows of stands that cannot pay their upgrade, and the text shown
// once every card is bought.
#pragma once

#include <vector>

#include "boosts/AbstractParent.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace sk {

class powerUpManager : public Component {
    SK_TYPE(powerUpManager)
public:
    // The cards not yet bought.
    std::vector<Ref<AbstractParent>> absParentList;
    Ref<GameObject> redArrow;
    Ref<Text> allUpgradesComplete;
    static inline Ref<powerUpManager> Instance;

    void SetColors();
    // Removes the first occurrence of the card; nothing when it is not listed.
    void RemoveFromList(AbstractParent& absParent);

    void Awake() override;
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("absParentList", absParentList);
        v.Field("redArrow", redArrow);
        v.Field("allUpgradesComplete", allUpgradesComplete);
        v.Method("SetColors", &powerUpManager::SetColors);
    }
};

}  // namespace sk
