// The ten item kinds of stand. Each is a MainMachine whose per-frame step opens the
// crates tagged with its item's name; the lemonade stand also tells the tutorial.
#pragma once

#include "stands/MainMachine.h"

namespace sk {

class Burger : public MainMachine {
    SK_TYPE(Burger)
public:
    void Update() override;
};

class CupCake : public MainMachine {
    SK_TYPE(CupCake)
public:
    void Update() override;
};

class DonutMachine : public MainMachine {
    SK_TYPE(DonutMachine)
public:
    void Update() override;
};

class Fries : public MainMachine {
    SK_TYPE(Fries)
public:
    void Update() override;
};

class HotDog : public MainMachine {
    SK_TYPE(HotDog)
public:
    void Update() override;
};

class IceCream : public MainMachine {
    SK_TYPE(IceCream)
public:
    void Update() override;
};

class LemonadeMachine : public MainMachine {
    SK_TYPE(LemonadeMachine)
public:
    void Update() override;
};

class SandWhich : public MainMachine {
    SK_TYPE(SandWhich)
public:
    void Update() override;
};

class Shawarma : public MainMachine {
    SK_TYPE(Shawarma)
public:
    void Update() override;
};

class Vine : public MainMachine {
    SK_TYPE(Vine)
public:
    void Update() override;
};

}  // namespace sk
