#include "ui/text/font_renderer_extended.h"

#include "ui/text/composite_format.h"
#include "ui/text/text_utf16.h"

void FontRendererExtended::Describe(engine::Type<FontRendererExtended>& type) {
    type.Base<FontRenderer>()
        .Field("multiKeys", &FontRendererExtended::multiKeys)
        .Field("seperationString", &FontRendererExtended::seperationString);
}

const std::string& FontRendererExtended::SourceText() {
    if (translationKey.HasKey()) return translationKey.Translation();
    translationKey = TranslationReference();
    if (multiKeys.empty()) return text;
    // Joined into a buffer the text keeps, so that a text drawn every frame builds no new string.
    joinedSource.clear();
    for (size_t i = 0; i < multiKeys.size(); ++i) {
        if (i > 0) joinedSource += seperationString;
        joinedSource += multiKeys[i].Translation();
    }
    return joinedSource;
}

void FontRendererExtended::UpdateText() {
    CheckLimitsAndSwap();
    const std::string& source = SourceText();
    if (hasRenderingText && source == renderingText && objectToInsert == m_renderedObject && !SetDirty) return;
    // Without its object the text has nothing to say, even for a plain key.
    if (source.empty() || !objectToInsert) {
        ReleaseMeshes();
        m_renderedObject = nullptr;
        return;
    }
    std::u16string wide = ToUtf16(source);
    if (!FontHasRead(wide) || HasPendingLayout()) return;
    // Recorded only now, so that a change made while meshes were pending is still shown.
    renderingText = source;
    hasRenderingText = true;
    m_renderedObject = objectToInsert;
    SetDirty = false;
    const void* object = objectToInsert;
    FormatCustom custom = [this, object](std::string_view formatting) -> std::optional<std::string> {
        return formatProvider ? formatProvider(object, formatting) : std::nullopt;
    };
    FormatArg arg = custom;
    std::optional<std::string> formatted = FormatComposite(source, std::span<const FormatArg>(&arg, 1));
    Prepare(formatted ? ToUtf16(*formatted) : wide);
}
