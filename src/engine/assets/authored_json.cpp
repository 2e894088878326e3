#include "engine/assets/authored_json.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/scene/asset_value.h"

namespace engine {

namespace {

size_t LineOf(std::string_view text, size_t byte) {
    // The parser counts the bytes it read, the bad one included.
    size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

/// The parser's explanation without its own prefix and position, which the message gives in the file's terms.
std::string Explanation(const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    size_t column = what.find("column ");
    size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

/// The parser's message without the exception's name in brackets before it.
std::string WithoutPrefix(std::string_view what) {
    size_t end = what.starts_with('[') ? what.find("] ") : std::string_view::npos;
    return std::string(end == std::string_view::npos ? what : what.substr(end + 2));
}

/// Follows the parser through the document so that a key written twice in one object is told by its path, rather
/// than the later value silently replacing the earlier.
class DuplicateKeyCheck {
public:
    using Repeated = std::function<void(const std::string& path)>;
    explicit DuplicateKeyCheck(Repeated repeated) : repeated(std::move(repeated)) {}

    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start: open.push_back({event == Event::object_start, {}, {}, 0}); break;
            case Event::key: Key(parsed.get_ref<const std::string&>()); break;
            case Event::object_end:
            case Event::array_end:
                open.pop_back();
                Passed();
                break;
            case Event::value: Passed(); break;
        }
        return true;
    }

private:
    struct Container {
        bool isObject;
        std::unordered_set<std::string> keys;
        std::string current;  // Of an object, the key whose value is being read.
        size_t items;         // Of an array, those read so far.
    };

    void Key(const std::string& key) {
        if (!open.back().keys.insert(key).second) repeated(PathTo(key));
        open.back().current = key;
    }

    void Passed() {
        if (!open.empty() && !open.back().isObject) ++open.back().items;
    }

    std::string PathTo(const std::string& key) const {
        std::string path;
        for (size_t i = 0; i + 1 < open.size(); ++i) {
            if (!open[i].isObject)
                path += fmt::format("[{}]", open[i].items);
            else
                path += (path.empty() ? "" : ".") + open[i].current;
        }
        return path + (path.empty() ? "" : ".") + key;
    }

    Repeated repeated;
    std::vector<Container> open;
};

}  // namespace

nlohmann::json ParseAuthoredJson(std::string_view text, const std::string& fileName) {
    try {
        auto refuse = [&fileName](const std::string& path) {
            throw AssetError(fmt::format("{}: {}: written twice in one object", fileName, path));
        };
        return nlohmann::json::parse(text, DuplicateKeyCheck(refuse), true, true);
    } catch (const nlohmann::json::parse_error& e) {
        throw AssetError(fmt::format("{}: line {}: {}", fileName, LineOf(text, e.byte), Explanation(e)));
    } catch (const nlohmann::json::out_of_range& e) {
        // A number past a double's range; the parser quotes it but does not say where it stands.
        throw AssetError(fmt::format("{}: {}", fileName, WithoutPrefix(e.what())));
    }
}

nlohmann::json ParseJsonNotingRepeats(std::string_view text,
                                      const std::function<void(const std::string& path)>& repeated) {
    return nlohmann::json::parse(text, DuplicateKeyCheck(repeated), true, true);
}

}  // namespace engine
