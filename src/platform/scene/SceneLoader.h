// Reads authored scenes, prefabs and data assets under assets/. Loading validates
// the whole file before anything becomes live: a broken file raises one LoadError
// naming the file, the JSON pointer and what was expected.
//
// Scene file (assets/scenes/<Name>.json):
//   { "objects": [ <object>, ... ] }
// Object:
//   { "name": "Stand", "tag": "burger", "layer": 0 | "Ignore Raycast", "active": true,
//     "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z],
//     "components": [ { "type": "MainMachine", "enabled": true, "<field>": <value>, ... } ],
//     "children": [ <object>, ... ] }
// Prefab instance (in place of an object):
//   { "prefab": "stand", "name": "BurgerStand", "position": [...], "active": true,
//     "overrides": { "<relative path or .>": { "active": false, "position": [...],
//                    "components": { "<Type>": { "<field>": <value> } } } } }
// References are hierarchy paths: scene-absolute in scene files and overrides,
// relative to the prefab root (and "." for the root) inside prefab files. Asset
// references are asset paths ("items/burger"). A field missing from the file keeps
// the value the type's constructor gives it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Reflection.h"

namespace sk {

class GameObject;

// Layer names accepted in authored data.
int LayerFromName(std::string_view name);  // -1 when unknown
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kUILayer = 5;

class AssetDatabase {
public:
    explicit AssetDatabase(std::filesystem::path root);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;
    const std::filesystem::path& root() const { return root_; }
    // Loads and caches assets/<path>.json; throws LoadError.
    Asset& Load(const std::string& path);
    template <class T>
    T& Load(const std::string& path) {
        auto* t = dynamic_cast<T*>(&Load(path));
        if (!t) throw LoadError(path, "", "an asset of the requested type");
        return *t;
    }
    // The scene names in build order (assets/scenes/build.json: ["A", "B"]).
    const std::vector<std::string>& BuildList();
    // Reads assets/settings.json (a flat object of strings).
    const Value& Settings();
    // The detached template built from assets/prefabs/<name>.json, the target of
    // "prefab:<name>" references: never live, cloned with Instantiate. Throws LoadError.
    GameObject& PrefabTemplate(const std::string& name);

private:
    friend class LoadSession;
    std::map<std::string, std::unique_ptr<GameObject>> templates_;
    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<Asset>> cache_;
    std::vector<std::string> buildList_;
    bool buildListRead_ = false;
    Value settings_;
    bool settingsRead_ = false;
};

// Builds detached object trees (not in any scene, no lifecycle steps run yet).
class SceneLoader {
public:
    explicit SceneLoader(AssetDatabase& assets) : assets_(assets) {}
    // The roots of the scene, in order. Throws LoadError; nothing is kept on failure.
    std::vector<std::unique_ptr<GameObject>> LoadSceneFile(const std::string& sceneName);
    std::vector<std::unique_ptr<GameObject>> LoadSceneValue(const Value& scene,
                                                           const std::string& fileLabel);

private:
    AssetDatabase& assets_;
};

}  // namespace sk
