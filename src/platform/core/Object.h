// Base of everything a Ref can point at: scene objects, components and assets.
// Each object owns a shared life token; weak references read it to learn whether
// their target still exists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace sk {

class Object;

struct LifeToken {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // A short description for log lines: the hierarchy path, with the type for components.
    virtual std::string DescribeForLog() const = 0;

    uint64_t instanceId() const { return instanceId_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    bool alive() const { return life_->target != nullptr; }

protected:
    // Ends every Ref to this object, before the destructor runs.
    void Invalidate() { life_->target = nullptr; }

private:
    std::shared_ptr<LifeToken> life_;
    uint64_t instanceId_;
};

}  // namespace sk
