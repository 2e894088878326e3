#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/text/font_renderer.h"

/// A mesh text whose source can be several keys, one under the other, and which puts one object of the caller's
/// into its "{0}" through the caller's own formatting: a badge's distance, a mission's target. Everything but
/// the preparation of the text is the plain mesh text's.
class FontRendererExtended final : public FontRenderer {
public:
    /// Writes `object` for the formatting after the colon ("{0:km}" hands it "km"); nothing when it cannot.
    using FormatProvider = std::function<std::optional<std::string>(const void* object, std::string_view formatting)>;

    static void Describe(engine::Type<FontRendererExtended>& type);

    void SetMultiKeys(std::vector<TranslationReference> keys) { multiKeys = std::move(keys); }
    /// Shows `object`, compared by identity: another object with equal contents lays the text out again, a
    /// change inside the same one only after `SetDirty`.
    template <class T>
    void SetObjectToInsert(const T* object, std::function<std::optional<std::string>(const T&, std::string_view)> fmt) {
        objectToInsert = object;
        formatProvider = [fmt = std::move(fmt)](const void* o, std::string_view f) -> std::optional<std::string> {
            return fmt ? fmt(*static_cast<const T*>(o), f) : std::nullopt;
        };
    }
    const void* renderedObject() const { return m_renderedObject; }
    void UpdateText() override;

    std::vector<TranslationReference> multiKeys;
    std::string seperationString = "\n";
    FormatProvider formatProvider;
    const void* objectToInsert = nullptr;
    bool SetDirty = false;  ///< Lays the text out again at the next call, which clears it.

private:
    const std::string& SourceText();

    std::string joinedSource;
    const void* m_renderedObject = nullptr;
};
