/*
 * Stores only the local pose and works out world values on demand by walking up the parents, so
 * there is no cache to refresh and a read costs more the deeper the object sits. The world setters
 * convert back into the parent's space. A link has two sides, parent_ and the parent's children_;
 * SetParent keeps both in step with the scene's roots and ownership, while each Raw method changes
 * one side only.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/ObjectHost.h"
#include "platform/core/Scene.h"

namespace sk {

SK_REGISTER_COMPONENT(Transform, 0);

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    // The right-hand matrix applies first: local to parent, then parent to world.
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->localToWorldMatrix().MultiplyPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    localPosition = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation).normalized() : localRotation;
}

void Transform::SetRotation(Quaternion world) {
    // Solves parent * local = world for local; normalizing keeps rounding errors from building up.
    localRotation = parent_ ? (parent_->rotation().Inverse() * world).normalized() : world;
}

// Multiplies scales axis by axis and ignores rotation, so under a turned, unevenly scaled parent
// it only approximates what the matrix does.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale);
    return s;
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    if (relativeTo == Space::Self) {
        // Turned but not scaled: the distance is in world units even for a scaled object.
        SetPosition(position() + rotation() * translation);
    } else {
        SetPosition(position() + translation);
    }
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 dir = worldPosition - position();
    if (dir.magnitude() < 1e-6f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// Takes the first child that matches at each level and never backtracks. An empty path gives this
// transform, and "Menu/" gives the same as "Menu".
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name == part && !c->gameObject().pendingDestroy) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::RemoveChildRaw(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::AddChildRaw(Transform* child, int index) {
    if (index < 0 || size_t(index) >= children_.size()) children_.push_back(child);
    else children_.insert(children_.begin() + index, child);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Setting the same parent again also leaves the sibling order alone.
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    GameObject& go = gameObject();
    // Read before relinking, because these values depend on the old parent chain.
    bool wasActive = go.activeInHierarchy();
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Scene* scene = go.scene();
    if (parent_) parent_->RemoveChildRaw(this);
    else if (scene) scene->RemoveRoot(go);
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        Scene* target = parent_->gameObject().scene();
        if (target != scene && scene && target) {
            // Moving between scenes: the new parent's scene takes ownership.
            scene->TransferSubtree(go, *target);
        }
    } else if (scene) {
        scene->AddRoot(go);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Divides out the new parent's scale: world 6 under a parent of 3 gives local 2. An axis
        // where the parent is 0 takes the world scale as it is, avoiding a division by zero.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                      ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    // Compared once the new links are in place, so the host hears of a move only if it changed the
    // active state.
    if (go.isLive() && wasActive != go.activeInHierarchy())
        ObjectHost::Current().OnActiveChanged(go, wasActive);
}

}  // namespace sk
