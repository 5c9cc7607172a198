// What a script names: targets (a hierarchy path, a Type[field=value] selector, "#N"
// for the Nth match, "->" steps along reference fields) and the values read from
// them (an object's own properties, or dotted field paths of its components and of
// the assets they refer to).
#pragma once

#include <string>

#include "platform/core/Value.h"

namespace sk {
class Component;
class Engine;
class GameObject;
}  // namespace sk

namespace sk::runner {

struct Target {
    GameObject* object = nullptr;
    Component* component = nullptr;  // the component a selector or a reference named
};

// The target that `text` names in the loaded scenes; fails when it names nothing.
Target Resolve(Engine& e, const std::string& text);
// The target as the script wrote it, with the object's path when that differs.
std::string Describe(const std::string& targetText, const GameObject& go);
// The value of a property (PROPERTY of get and expect) of a target.
Value Property(const Target& t, const std::string& prop, const std::string& targetText);

}  // namespace sk::runner
