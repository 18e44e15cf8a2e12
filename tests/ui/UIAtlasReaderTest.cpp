#include "UITestWorld.h"

#include "engine/core/JsonText.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIAtlasReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using engine::UIAtlas;
using engine::UIAtlasReader;
using engine::UISpriteData;

namespace {

// A table as the build writes it: one good sprite with borders, one outside the image,
// one whose borders do not fit.
constexpr const char* kTable = R"({
 "height": 10,
 "sprites": {
  "frame": {"border": [2, 1, 3, 1], "h": 6, "w": 8, "x": 1, "y": 2},
  "outside": {"border": [0, 0, 0, 0], "h": 10, "w": 10, "x": 5, "y": 5},
  "tooWide": {"border": [3, 0, 3, 0], "h": 4, "w": 4, "x": 0, "y": 0}
 },
 "width": 10
})";

std::string withUnknownKey(std::string table) {
    return table.insert(table.find("\"width\""), "\"comment\": \"hand-made\", ");
}

TEST(UIAtlasReader, ReadsTheBuildsTableLikeTheJsonReader) {
    int width = 0, height = 0, pages = 0;
    std::vector<UISpriteData> sprites;
    ASSERT_TRUE(UIAtlasReader::read(kTable, width, height, pages, sprites));
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 10);
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0].name, "frame");
    EXPECT_EQ(sprites[0].x, 1);
    EXPECT_EQ(sprites[0].y, 2);
    EXPECT_EQ(sprites[0].width, 8);
    EXPECT_EQ(sprites[0].height, 6);
    EXPECT_EQ(sprites[0].borderLeft, 2);
    EXPECT_EQ(sprites[0].borderBottom, 1);
    EXPECT_EQ(sprites[0].borderRight, 3);
    EXPECT_EQ(sprites[0].borderTop, 1);

    // The same table through both readings (a key the one-pass reader does not know hands
    // it to the JSON reader): the same sprites kept, the same ones reported.
    UITestWorld w;
    const std::string other = withUnknownKey(kTable);
    ASSERT_FALSE(UIAtlasReader::read(other, width, height, pages, sprites));
    auto fast = UIAtlas::parse("T", kTable, "T.json");
    const std::vector<std::string> fastErrors = w.errors;
    w.errors.clear();
    auto general = UIAtlas::parse("T", other, "T.json");
    ASSERT_NE(fast, nullptr);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(fast->spriteNames(), std::vector<std::string>{"frame"});
    EXPECT_EQ(general->spriteNames(), fast->spriteNames());
    EXPECT_EQ(fast->width(), general->width());
    EXPECT_EQ(fast->sprite("frame")->borderRight, general->sprite("frame")->borderRight);
    EXPECT_EQ(fastErrors, w.errors);
    EXPECT_EQ(fastErrors.size(), 2u);
}

TEST(UIAtlasReader, GivesUpOnAnythingButTheBuildsForm) {
    const std::string sprite = R"("s": {"h": 1, "w": 1, "x": 0, "y": 0})";
    auto table = [](const std::string& sprites, const std::string& size = R"("height": 4, "width": 4)") {
        return "{" + size + ", \"sprites\": {" + sprites + "}}";
    };
    auto reads = [](const std::string& text) {
        int w = 0, h = 0, pages = 0;
        std::vector<UISpriteData> s;
        return UIAtlasReader::read(text, w, h, pages, s);
    };
    ASSERT_TRUE(reads(table(sprite)));
    for (const std::string& text : {
             table(R"("s": {"h": 1.5, "w": 1, "x": 0, "y": 0})"),              // a fraction
             table(R"("s": {"h": 1e1, "w": 1, "x": 0, "y": 0})"),              // an exponent
             table(R"("s": {"h": 01, "w": 1, "x": 0, "y": 0})"),               // a leading zero
             table(R"("s": {"h": 1, "w": 1, "x": 0})"),                        // no "y"
             table(R"("s": {"h": 1, "h": 2, "w": 1, "x": 0, "y": 0})"),        // a key twice
             table(sprite + ", " + sprite),                                    // a sprite twice
             table(R"("s\u0041": {"h": 1, "w": 1, "x": 0, "y": 0})"),          // an escape
             table("\"s\xc3\xa9\": {\"h\": 1, \"w\": 1, \"x\": 0, \"y\": 0}"), // not ASCII
             table(R"("s": {"h": 1, "w": 1, "x": 0, "y": 0, "z": 0})"),        // another key
             table(R"("s": {"border": [0, 0, 0], "h": 1, "w": 1, "x": 0, "y": 0})"),
             table(R"("s": {"h": 1, "w": 1, "white": 1, "x": 0, "y": 0})"), // not true or false
             table(R"("s": {"h": 1, "w": 1, "white": tru, "x": 0, "y": 0})"),
             table(R"("s": {"h": 1234567890, "w": 1, "x": 0, "y": 0})"),
             table(sprite, R"("height": 0, "width": 4)"),
             table(sprite, R"("height": 4, "pages": 0, "width": 4)"),
             table(sprite, R"("height": 4, "pages": 999999999, "width": 4)"),
             table(R"("s": {"h": 1, "page": true, "w": 1, "x": 0, "y": 0})"),
             table(sprite, R"("height": 4)"),
             table(sprite) + " trailing",
             table(sprite).substr(0, 30),
             std::string(),
         })
        EXPECT_FALSE(reads(text)) << text;
}

// Sprites the build marks as opaque white, through both readings; a mark that is not true
// or false drops the sprite with a message.
TEST(UIAtlasReader, ReadsTheWhiteMark) {
    const std::string table =
        R"({"height": 4, "sprites": {"a": {"h": 1, "w": 1, "white": true, "x": 0, "y": 0},
        "b": {"h": 1, "w": 1, "white": false, "x": 1, "y": 0}, "c": {"h": 1, "w": 1, "x": 2, "y": 0}}, "width": 4})";
    int width = 0, height = 0, pages = 0;
    std::vector<UISpriteData> sprites;
    ASSERT_TRUE(UIAtlasReader::read(table, width, height, pages, sprites));
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_TRUE(sprites[0].white);
    EXPECT_FALSE(sprites[1].white);
    EXPECT_FALSE(sprites[2].white);

    UITestWorld w;
    auto general = UIAtlas::parse("T", withUnknownKey(table), "T.json");
    ASSERT_NE(general, nullptr);
    EXPECT_TRUE(general->sprite("a")->white);
    EXPECT_FALSE(general->sprite("b")->white);
    EXPECT_FALSE(general->sprite("c")->white);
    EXPECT_TRUE(w.errors.empty());
    std::string bad = withUnknownKey(table);
    bad.replace(bad.find("false"), 5, "\"no\"");
    auto dropped = UIAtlas::parse("T", bad, "T.json");
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->sprite("b"), nullptr);
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_NE(w.errors[0].find("'b'"), std::string::npos) << w.errors[0];
    EXPECT_NE(w.errors[0].find("\"white\""), std::string::npos) << w.errors[0];
}

// Sprites on the pages of an atlas, through both readings; a sprite on a page the atlas
// does not have is dropped with a message naming it.
TEST(UIAtlasReader, ReadsEachSpritesPage) {
    const std::string table =
        R"({"height": 4, "pages": 2, "sprites": {"a": {"h": 1, "w": 1, "x": 0, "y": 0},
        "b": {"h": 1, "page": 1, "w": 1, "x": 0, "y": 0}, "c": {"h": 1, "page": 2, "w": 1, "x": 0, "y": 0}}, "width": 4})";
    int width = 0, height = 0, pages = 0;
    std::vector<UISpriteData> sprites;
    ASSERT_TRUE(UIAtlasReader::read(table, width, height, pages, sprites));
    EXPECT_EQ(pages, 2);
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0].page, 0);
    EXPECT_EQ(sprites[1].page, 1);

    UITestWorld w;
    for (const std::string& text : {table, withUnknownKey(table)}) {
        w.errors.clear();
        auto atlas = UIAtlas::parse("T", text, "T.json");
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(atlas->pageCount(), 2);
        EXPECT_EQ(atlas->spriteNames(), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(atlas->sprite("b")->page, 1);
        ASSERT_EQ(w.errors.size(), 1u);
        EXPECT_NE(w.errors[0].find("'c'"), std::string::npos) << w.errors[0];
        EXPECT_NE(w.errors[0].find("page 2 of an atlas of 2 pages"), std::string::npos) << w.errors[0];
    }
    // A page count that is not a whole number from 1 to the most an atlas may have is
    // refused whole, whichever reading meets it.
    for (const char* count : {"0", "999999999", "2.5"})
        for (const std::string& text : {table, withUnknownKey(table)}) {
            std::string bad = text;
            bad.replace(bad.find("\"pages\": 2"), 10, std::string("\"pages\": ") + count);
            w.errors.clear();
            EXPECT_EQ(UIAtlas::parse("T", bad, "T.json"), nullptr) << count;
            ASSERT_EQ(w.errors.size(), 1u) << count;
            EXPECT_NE(w.errors[0].find("\"pages\""), std::string::npos) << w.errors[0];
        }
}

// The table the build writes is read in one pass, with every sprite the JSON reader finds.
TEST(UIAtlasReader, ReadsTheGeneratedAtlasTable) {
    std::ifstream in(std::string(FENCING_TEST_RESOURCES) + "/UI/Atlas.json", std::ios::binary);
    ASSERT_TRUE(in) << "the build's UI/Atlas.json is missing";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int width = 0, height = 0, pages = 0;
    std::vector<UISpriteData> sprites;
    ASSERT_TRUE(UIAtlasReader::read(text, width, height, pages, sprites));
    std::string error;
    const nlohmann::json j = engine::JsonText::parse(text, error);
    ASSERT_TRUE(j.is_object()) << error;
    EXPECT_EQ(width, j.at("width").get<int>());
    EXPECT_EQ(pages, j.value("pages", 1));
    EXPECT_EQ(sprites.size(), j.at("sprites").size());
    // The plain white sprite the menus' backgrounds stretch is marked; a drawn one is not.
    for (const UISpriteData& d : sprites) {
        if (d.name == "white") {
            EXPECT_TRUE(d.white);
        }
        if (d.name == "panel" || d.name == "glow") {
            EXPECT_FALSE(d.white) << d.name;
        }
    }
}

} // namespace
