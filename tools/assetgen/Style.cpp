/*
 * Fills a Style from one recipe file, requiring its four sections by name and passing the path
 * along for messages.
 */
#include "Style.h"

#include "RecipeFile.h"

Style Style::load(const std::string& path) {
    const nlohmann::json j = RecipeFile::read(path);
    Style s;
    s.palette = Palette(RecipeFile::require(j, "colours", path), path);
    s.fontPath = RecipeFile::require(j, "font", path).get<std::string>();
    s.buttonFamily = RecipeFile::require(j, "buttonFamily", path);
    s.captionFamily = RecipeFile::require(j, "captionFamily", path);
    return s;
}
