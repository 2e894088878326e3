// Any bytes as an authored ".json" file, read through the type registry of the whole game: a data asset or a
// template, or an AssetError that names the file. Paths inside it resolve against the shipped assets.
#include <cstdint>
#include <string>

#include "app/app_registry.h"
#include "engine/assets/json_asset.h"
#include "engine/assets/resources.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    app::RegisterAllTypes();
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AssetSource source;
    source.path = "Fuzz/Input";
    source.file = std::string(WENDLE_ASSET_DIR) + "/Fuzz/Input.json";
    source.fileName = "assets/Fuzz/Input.json";
    source.bytes.assign(fuzz::Text(data, size));
    try {
        std::unique_ptr<engine::Asset> asset = engine::LoadJsonAsset(source);
        if (!asset) fuzz::Fail("the loader gave nothing and threw nothing");
    } catch (const engine::AssetError&) {
        // Refused, with the file and field named: what a bad file should get.
    }
    return 0;
}
