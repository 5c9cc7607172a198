// The half-time card: halves its stand's preparation time, kept under "time" and put
// back on the stand at every start once bought.
#pragma once

#include "boosts/AbstractParent.h"
#include "platform/core/Ref.h"
#include "stands/MainMachine.h"

namespace sk {

class ReducePreapreTime : public AbstractParent {
    SK_TYPE(ReducePreapreTime)
public:
    Ref<MainMachine> mainMachine;

    void Awake() override;
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        AbstractParent::Reflect(v);
        v.Field("mainMachine", mainMachine);
    }

protected:
    void OnTimeReduceButtonDown() override;
};

}  // namespace sk
