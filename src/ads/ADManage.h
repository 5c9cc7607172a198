// The level scene's interstitial pacer: requests the first advertisements at start,
// then every cycle loads a fresh interstitial and, when one arrived, shows a short
// warning and then the advertisement. It also watches the network every 2 seconds of
// real time and slows the whole game to a tenth while offline.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace sk {

class ADManage : public Component {
    SK_TYPE(ADManage)
public:
    static inline Ref<ADManage> instance;

    void Awake() override;
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("adWarningGameObject", adWarningGameObject);
        v.Field("noInternetCanvas", noInternetCanvas);
    }

private:
    Routine WaitToShowInterstatialAD();
    Routine CheckInternetConnectivity();

    Ref<GameObject> adWarningGameObject;
    Ref<GameObject> noInternetCanvas;
};

}  // namespace sk
