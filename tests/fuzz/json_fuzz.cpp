// Any bytes as the text a native SDK or a web service answers with. What reads as a value writes as plain printable
// JSON, and writing what that reads back gives the same text again.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "publisher/net/vanto_json_object.h"

using Json = VantoJSONObject;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Json::Value value = Json::Deserialize(fuzz::Text(data, size));
    if (value.IsNull()) return 0;
    // What a bridge asks of a field.
    (void)value.ToInt32();
    (void)value.ToBool();
    if (const Json::Map* map = value.AsMap())
        for (const auto& [key, member] : *map)
            if (map->Find(key) == nullptr) fuzz::Fail("a member read is not found by its own key");
    std::string written = Json::Serialize(value);
    for (char c : written)
        if (c < 32 || c > 126) fuzz::Fail("the writer wrote a byte outside printable ASCII");
    std::string again = Json::Serialize(Json::Deserialize(written));
    if (again != written) fuzz::Fail("what was written does not read back to the same text");
    return 0;
}
