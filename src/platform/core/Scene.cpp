/*
 * Keeps two lists that change separately: owned_ decides how long objects live, while roots_ holds
 * plain pointers to the top of the tree in scene order. The tree itself is in the transforms, so
 * walks start at roots_ and follow children(). Adopt does not make an object a root; that takes a
 * call to AddRoot.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace sk {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Children first would not matter: objects in a scene do not own their children.
    owned_.clear();
}

std::vector<GameObject*> Scene::rootObjects() const { return roots_; }

std::vector<GameObject*> Scene::allObjects() const {
    std::vector<GameObject*> out;
    // Roots and children are pushed in reverse, so the stack pops them in order: roots A and B,
    // with C under A, come out as A, C, B.
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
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
    owned_.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& go) {
    for (auto it = owned_.begin(); it != owned_.end(); ++it) {
        if (it->get() == &go) {
            auto out = std::move(*it);
            owned_.erase(it);
            RemoveRoot(go);
            return out;
        }
    }
    // Not owned here: nothing has changed, and TransferSubtree moves on to the object's children.
    return nullptr;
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
    if (std::find(roots_.begin(), roots_.end(), &go) == roots_.end()) roots_.push_back(&go);
}

void Scene::RemoveRoot(GameObject& go) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &go), roots_.end());
}

}  // namespace sk
