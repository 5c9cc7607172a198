#include "stands/MachineMenuOpener.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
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
    if (auto* menu = hit.transform->gameObject().GetComponent<IOpenMenu>()) menu->OpenMenu();
}

SK_REGISTER_COMPONENT(MachineMenuOpener, 0);

}  // namespace sk
