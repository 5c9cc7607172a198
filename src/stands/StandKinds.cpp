/*
 * Each stand's per-frame step passes its own crate tag to OpenCrateOnTap, inherited from
 * MainMachine, and the registrations at the end make the ten types available as components. The
 * tags are the names listed for ItemNames, so a changed spelling has to be changed there too.
 */
#include "stands/StandKinds.h"

#include "tutorial/ShowObjects.h"

namespace sk {

void Burger::Update() {
    OpenCrateOnTap("burger");
}
void CupCake::Update() {
    OpenCrateOnTap("cupcake");
}
void DonutMachine::Update() {
    OpenCrateOnTap("donut");
}
void Fries::Update() {
    OpenCrateOnTap("fries");
}
void HotDog::Update() {
    OpenCrateOnTap("hotdog");
}
void IceCream::Update() {
    OpenCrateOnTap("icecream");
}
void SandWhich::Update() {
    OpenCrateOnTap("sandwhich");
}
void Shawarma::Update() {
    OpenCrateOnTap("shawarma");
}
// The tag follows the item name, wine, and not the class name.
void Vine::Update() {
    OpenCrateOnTap("wine");
}

void LemonadeMachine::Update() {
    // The tutorial event is raised only in a frame where OpenCrateOnTap returns true.
    if (!OpenCrateOnTap("lemonade")) return;
    ShowObjects::boxOpenEvent.RaiseIfHeard();
}

SK_REGISTER_KEYED_COMPONENT(Burger, -50);
SK_REGISTER_KEYED_COMPONENT(CupCake, -50);
SK_REGISTER_KEYED_COMPONENT(DonutMachine, -50);
SK_REGISTER_KEYED_COMPONENT(Fries, -50);
SK_REGISTER_KEYED_COMPONENT(HotDog, -50);
SK_REGISTER_KEYED_COMPONENT(IceCream, -50);
SK_REGISTER_KEYED_COMPONENT(LemonadeMachine, -50);
SK_REGISTER_KEYED_COMPONENT(SandWhich, -50);
SK_REGISTER_KEYED_COMPONENT(Shawarma, -50);
SK_REGISTER_KEYED_COMPONENT(Vine, -50);

}  // namespace sk
