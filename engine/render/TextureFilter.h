#pragma once

#include <optional>
#include <string_view>

namespace engine {

// How the textures of the 3D scene (the floor, the crowd, the suits: repeating, mipmapped)
// are read between their mipmap levels. Trilinear blends the two nearest levels; bilinear
// reads the nearest one, half the texels, which a software rasteriser feels on every pixel
// of the floor, at the price of a faint seam where the level changes far off on the floor.
// Auto: trilinear on a hardware renderer, bilinear on a software one. The interface's
// images are not mipmapped and are read alike either way.
enum class TextureFilter { Auto, Bilinear, Trilinear };

// "auto", "bilinear" or "trilinear"; nothing for anything else.
std::optional<TextureFilter> parseTextureFilter(std::string_view name);
const char* textureFilterName(TextureFilter filter);

} // namespace engine
