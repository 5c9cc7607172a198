// Authored data that scenes refer to: items, order templates, level data, sprites,
// audio clips. Loaded once from assets/<path>.json and shared.
#pragma once

#include <string>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace sk {

class Asset : public Object, public Reflected {
public:
    const std::string& assetPath() const { return assetPath_; }
    std::string DescribeForLog() const override { return "asset " + assetPath_; }
    void SetAssetPath(std::string p) { assetPath_ = std::move(p); }

    template <class V>
    void Reflect(V&) {}

private:
    std::string assetPath_;
};

}  // namespace sk
