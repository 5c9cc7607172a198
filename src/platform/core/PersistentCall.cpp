/*
 * Turns a method call authored as data into a live one and back. Reading checks the keys and the
 * component type at once, but defers finding the target, and checking the component and method on
 * it, until the object tree exists. Invoke looks the component and method up by name again on each
 * call, so a component gone since loading is reported as a MissingReferenceError.
 */
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace sk {

// ---- authored method calls -----------------------------------------------------

Component* FindComponentNamed(const GameObject& go, std::string_view typeName) {
    // An exact type name wins over a derived type even when the derived component comes earlier in
    // the list.
    for (const auto& c : go.components())
        if (c->type().name == typeName) return c.get();
    // A name that is not registered skips this pass, so only the exact match above could have
    // found it.
    if (const TypeInfo* info = TypeRegistry::Find(typeName))
        for (const auto& c : go.components())
            if (info->IsInstance(c.get())) return c.get();
    return nullptr;
}

void PersistentCall::Invoke() const {
    GameObject* go = target.get();
    if (!go)
        throw MissingReferenceError("MissingReferenceError: the target of the call " + component +
                                    "." + method + " is not set or its object was destroyed");
    Component* c = FindComponentNamed(*go, component);
    if (!c)
        throw MissingReferenceError("MissingReferenceError: " + go->path() + " has no " +
                                    component + " component (calling " + method + ")");
    // InvokeMethod returns false only when no method has that name; an exception thrown by the
    // method itself passes through unchanged.
    if (!c->InvokeMethod(method))
        throw MissingReferenceError("MissingReferenceError: " + component + " on " + go->path() +
                                    " has no bindable method " + method);
}

namespace detail {

void ReadPersistentCall(const Value& v, LoadContext& ctx, const std::string& pointer,
                        PersistentCall& out) {
    // Starts from an empty call, so the target stays unset until the deferred callback below
    // assigns it.
    out = PersistentCall{};
    const char* shape =
        "a method call {\"target\": <path>, \"component\": <type>, \"method\": <name>}";
    // Fail never returns, so the code after each check can rely on what was checked; here, that v
    // has members to walk.
    if (!v.IsObject()) ctx.Fail(pointer, shape);
    for (const auto& [key, value] : v.AsMembers()) {
        std::string p = detail::PointerChild(pointer, key);
        if (key != "target" && key != "component" && key != "method")
            ctx.Fail(p, "no key " + key + " in a method call; known: target, component, method");
        if (!value.IsString() || value.AsString().empty())
            ctx.Fail(p, key == "target" ? std::string("a hierarchy path") : "a " + key + " name");
    }
    // The loop above rejects unknown keys and bad values but cannot notice an absent key. After
    // this one, the Find calls below cannot return null.
    for (const char* key : {"target", "component", "method"})
        if (!v.Find(key)) ctx.Fail(pointer, std::string(shape) + " with a \"" + key + "\"");

    out.component = v.Find("component")->AsString();
    out.method = v.Find("method")->AsString();
    std::string componentPointer = detail::PointerChild(pointer, "component");
    std::string methodPointer = detail::PointerChild(pointer, "method");
    const TypeInfo* info = TypeRegistry::Find(out.component);
    if (!info || info->isAsset)
        ctx.Fail(componentPointer, "a registered component type; " + out.component + " is not one");

    // The call must name an existing method on the component the target carries; the
    // target is known only once the tree is built. Failures name the key at fault.
    PersistentCall* call = &out;
    // The callback keeps raw pointers to the context and to out, so both must stay alive, and out
    // must stay at the same address, until the deferred references are resolved.
    LoadContext* context = &ctx;
    ctx.DeferObjectRef(
        detail::PointerChild(pointer, "target"), v.Find("target")->AsString(),
        [call, context, componentPointer, methodPointer](GameObject& go) -> std::string {
            Component* c = FindComponentNamed(go, call->component);
            if (!c)
                context->Fail(componentPointer, "an object with " +
                                                    detail::WithArticle(call->component) +
                                                    " component at " + go.path());
            // On a miss, the component's slots are collected again to list the names that would
            // have worked, joined as "Open, Close", or "none" when it has no bindable methods.
            if (!c->HasMethod(call->method)) {
                SlotCollector slots;
                c->CollectSlots(slots);
                std::string known;
                for (const MethodSlot& m : slots.methods)
                    known += (known.empty() ? "" : ", ") + std::string(m.name);
                context->Fail(methodPointer,
                              "a bindable method of " + call->component + "; " + call->method +
                                  " is not one (known: " + (known.empty() ? "none" : known) + ")");
            }
            // Set only after both checks pass; the empty string returned next reports success.
            call->target = &go;
            return std::string();
        });
}

Value PersistentCallToValue(const PersistentCall& call) {
    Value out = Value::MakeObject();
    GameObject* go = call.target.get();
    // An unset or destroyed target is written as a default Value, while the component and method
    // names are kept.
    out["target"] = go ? Value(go->path()) : Value();
    out["component"] = call.component;
    out["method"] = call.method;
    return out;
}

}  // namespace detail

}  // namespace sk
