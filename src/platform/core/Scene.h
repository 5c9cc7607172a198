// A loaded scene: its name, build index and root objects, which it owns.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace sk {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // Root objects in scene order.
    std::vector<GameObject*> rootObjects() const;
    // Every object, depth first in scene order.
    std::vector<GameObject*> allObjects() const;
    bool isLive() const { return live_; }

    // Engine bookkeeping.
    void Adopt(std::unique_ptr<GameObject> go);  // takes ownership; sets its scene
    std::unique_ptr<GameObject> Release(GameObject& go);
    // Moves ownership of root's whole subtree to `to`.
    void TransferSubtree(GameObject& root, Scene& to);
    void SetLive(bool live) { live_ = live; }
    void AddRoot(GameObject& go);
    void RemoveRoot(GameObject& go);
    const std::vector<std::unique_ptr<GameObject>>& owned() const { return owned_; }

private:
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> roots_;
};

}  // namespace sk
