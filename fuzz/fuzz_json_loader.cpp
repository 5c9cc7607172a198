// Feeds arbitrary text to the JSON parser and, when it parses, to the scene loader
// and the asset loader, as an authored scene and as an authored asset. Every bad
// input must end in a parse error or a LoadError; anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

#include "FuzzAssets.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/core/Value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sk;
    static fuzz::QuietLog quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Value value;
    try {
        value = Value::Parse(text);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    // What the parser read, written out and read again, is the same value.
    if (!(Value::Parse(value.Dump()) == value)) __builtin_trap();

    const auto& root = fuzz::AssetsRoot();
    AssetDatabase db(root);
    try {
        SceneLoader(db).LoadSceneValue(value, "scenes/Fuzz.json");
    } catch (const LoadError&) {
    }
    std::ofstream(root / "fuzz" / "input.json", std::ios::binary | std::ios::trunc) << text;
    try {
        db.Load("fuzz/input");
    } catch (const LoadError&) {
    }
    return 0;
}
