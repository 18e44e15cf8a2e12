/*
 * Converts between filter values and their names; parsing compares against textureFilterName(), so
 * the two cannot disagree on spelling.
 */
#include "engine/render/TextureFilter.h"

namespace engine {

std::optional<TextureFilter> parseTextureFilter(std::string_view name) {
    // A filter missing from this list is never recognised by name.
    for (TextureFilter f : {TextureFilter::Auto, TextureFilter::Bilinear, TextureFilter::Trilinear})
        if (name == textureFilterName(f)) return f;
    return std::nullopt;
}

const char* textureFilterName(TextureFilter filter) {
    switch (filter) {
    case TextureFilter::Bilinear:
        return "bilinear";
    case TextureFilter::Trilinear:
        return "trilinear";
    case TextureFilter::Auto:
        break;
    }
    return "auto";
}

} // namespace engine
