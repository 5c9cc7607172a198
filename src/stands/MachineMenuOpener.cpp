/*
 * Turns a pointer press into a ray cast from the main camera and opens the menu of the object hit.
 * The static events set or clear one flag that Update checks before casting, so whichever was
 * raised last decides.
 */
#include "stands/MachineMenuOpener.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "stands/IOpenMenu.h"

namespace sk {

void MachineMenuOpener::Awake() {
    DontDestroyOnLoad(gameObject());
}

void MachineMenuOpener::OnEnable() {
    cantOpenUIEvent.Add(this, &MachineMenuOpener::CantOpenUiTrue);
    canOpenUiEvent.Add(this, &MachineMenuOpener::CantOpenUiFalse);
}

void MachineMenuOpener::OnDisable() {
    cantOpenUIEvent.Remove(this, &MachineMenuOpener::CantOpenUiTrue);
    canOpenUiEvent.Remove(this, &MachineMenuOpener::CantOpenUiFalse);
}

void MachineMenuOpener::Start() {
    cantOpenUI = false;
}

void MachineMenuOpener::Update() {
    if (!Input::PointerDown() || cantOpenUI) return;
    Ref<Camera> camera = Camera::main();
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::pointerPosition()), hit)) return;
    // The ray stops at one hit, so an object without IOpenMenu in front of a stand swallows the
    // tap.
    if (auto* menu = hit.transform->gameObject().GetComponent<IOpenMenu>()) menu->OpenMenu();
}

SK_REGISTER_COMPONENT(MachineMenuOpener, 0);

}  // namespace sk
