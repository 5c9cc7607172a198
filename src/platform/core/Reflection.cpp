/*
 * Keeps the process-wide table of registered types, formats load failures, and looks up fields and
 * methods of reflected instances by name. The instance lookups share one path: CollectSlots fills
 * a temporary collector with slots that point into the instance, and the names are then compared
 * in turn. Slots therefore must not outlive the instance they came from.
 */
#include "platform/core/Reflection.h"

#include <map>

#include "platform/core/Log.h"

namespace sk {

namespace {

std::string LoadErrorText(const std::string& file, const std::string& pointer,
                          const std::string& expected, const std::vector<std::string>& from) {
    std::string text = file + ": " + pointer + ": expected " + expected;
    // Two referrers give " (referred to from a.json at /x, from b.json at /y)"; the closing
    // bracket is added only when there is at least one.
    for (size_t i = 0; i < from.size(); ++i)
        text += (i == 0 ? " (referred to from " : ", from ") + from[i];
    return from.empty() ? text : text + ")";
}

}  // namespace

// The base class is initialised before the members, so the message is built from the parameters
// before they are moved from.
LoadError::LoadError(std::string file_, std::string pointer_, std::string expected_,
                     std::vector<std::string> referredFrom_)
    : std::runtime_error(LoadErrorText(file_, pointer_, expected_, referredFrom_)),
      file(std::move(file_)),
      pointer(std::move(pointer_)),
      expected(std::move(expected_)),
      referredFrom(std::move(referredFrom_)) {}

// The members are const, so a new error is built. Appending puts each outer file after the inner
// ones, and an empty pointer, the document root, is shown as "/".
LoadError LoadError::ReferredFrom(const std::string& file_, const std::string& pointer_) const {
    std::vector<std::string> from = referredFrom;
    from.push_back(file_ + " at " + (pointer_.empty() ? "/" : pointer_));
    return LoadError(file, pointer, expected, std::move(from));
}

// ---- registry ------------------------------------------------------------------

namespace {

// Function-local, so that registrations from static initialisers in any unit find
// it constructed. Entries are never removed, so references stay valid.
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& Types() {
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types;
    return types;
}

}  // namespace

TypeInfo& TypeRegistry::Register(TypeInfo info) {
    auto& types = Types();
    auto it = types.find(info.name);
    // The caller gets the first entry back and its own info is dropped, so references handed out
    // earlier keep their meaning.
    if (it != types.end()) {
        Log::Error("type " + info.name + " is registered twice; the first registration is kept");
        return *it->second;
    }
    std::string name = info.name;
    auto& slot = types[name];
    slot = std::make_unique<TypeInfo>(std::move(info));
    return *slot;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    // The map is ordered by name, so the result is sorted and does not depend on the order of
    // static initialisation.
    for (auto& [name, info] : Types()) out.push_back(info.get());
    return out;
}

// ---- reflected instances -------------------------------------------------------

std::vector<FieldSlot> Reflected::Fields() {
    SlotCollector c;
    CollectSlots(c);
    // A member of a local is not moved implicitly on return; without std::move the vector would be
    // copied.
    return std::move(c.fields);
}

const FieldSlot* Reflected::FindField(std::vector<FieldSlot>& fields, std::string_view name) {
    // The result points into the caller's vector, so it is valid only while that vector is alive
    // and not resized.
    for (const FieldSlot& f : fields)
        if (name == f.name) return &f;
    return nullptr;
}

bool Reflected::InvokeMethod(std::string_view name) {
    SlotCollector c;
    CollectSlots(c);
    for (const MethodSlot& m : c.methods)
        if (name == m.name) {
            // The slot holds the instance pointer and the method, so this runs on the current
            // object; the first slot of that name wins.
            m.call();
            return true;
        }
    return false;
}

bool Reflected::HasMethod(std::string_view name) {
    SlotCollector c;
    CollectSlots(c);
    for (const MethodSlot& m : c.methods)
        if (name == m.name) return true;
    return false;
}

}  // namespace sk
