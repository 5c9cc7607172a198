#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace sk {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Children first would not matter: objects in a scene do not own their children.
    owned_.clear();
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size() - rootGaps_);
    for (GameObject* go : roots_)
        if (go) out.push_back(go);
    return out;
}

std::vector<GameObject*> Scene::allObjects() const {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if (*it) stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        out.push_back(go);
        auto& kids = go->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    go->SetScene(this);
    go->ownedSlot_ = owned_.size();
    owned_.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& go) {
    size_t i = go.ownedSlot_;
    if (i >= owned_.size() || owned_[i].get() != &go) return nullptr;
    auto out = std::move(owned_[i]);
    if (i + 1 != owned_.size()) {
        owned_[i] = std::move(owned_.back());
        owned_[i]->ownedSlot_ = i;
    }
    owned_.pop_back();
    RemoveRoot(go);
    return out;
}

void Scene::TransferSubtree(GameObject& root, Scene& to) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (auto owned = Release(*go)) to.Adopt(std::move(owned));
        for (Transform* c : go->transform().children()) stack.push_back(&c->gameObject());
    }
}

void Scene::AddRoot(GameObject& go) {
    if (go.rootOf_ == this) return;
    if (go.rootOf_) go.rootOf_->RemoveRoot(go);
    go.rootOf_ = this;
    go.rootSlot_ = roots_.size();
    roots_.push_back(&go);
}

void Scene::RemoveRoot(GameObject& go) {
    if (go.rootOf_ != this) return;
    roots_[go.rootSlot_] = nullptr;
    go.rootOf_ = nullptr;
    if (++rootGaps_ * 2 > roots_.size()) CloseRootGaps();
}

void Scene::CloseRootGaps() {
    size_t write = 0;
    for (GameObject* go : roots_) {
        if (!go) continue;
        go->rootSlot_ = write;
        roots_[write++] = go;
    }
    roots_.resize(write);
    rootGaps_ = 0;
}

}  // namespace sk
