/*
 * Tests the generator's building blocks on small inputs: packing, colours, WAV encoding, music,
 * sprite drawing, recipe reading and atlas writing. Results are mostly checked by properties such
 * as gaps, sizes and pixel alpha. Bad input goes through errorOf, and the tests search the
 * returned message for the name or key at fault. The SpriteFactoryTest fixture gives the sprite
 * and atlas tests one small style, while tests that need files build a folder under the system's
 * temporary directory and remove it at the end.
 */
#include "AssetError.h"
#include "AtlasBuilder.h"
#include "AudioBuffer.h"
#include "MusicComposer.h"
#include "Palette.h"
#include "RecipeFile.h"
#include "Rng.h"
#include "ShelfPacker.h"
#include "SpriteFactory.h"
#include "Style.h"
#include "TextRenderer.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {
// Returns the message of the AssetError that f throws, or an empty string if f returns normally.
// Callers search the result for a fragment, so a missing error fails the test just as a wrong
// message does. Exceptions of other types pass through and fail the test by themselves.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}
} // namespace

TEST(ShelfPacker, PlacesItemsInsideWithoutOverlapAndRefusesWhatCannotFit) {
    // The fixed seed gives the same 300 sizes on each run, so a failure can be repeated.
    Rng rng(7);
    std::vector<ShelfPacker::Item> items;
    for (int i = 0; i < 300; ++i)
        items.push_back({rng.below(4, 120), rng.below(4, 90), 0, 0});
    // The arguments after the items are the width, the greatest height and the gap. The result is
    // the height used, or -1 when the items do not fit; positions are written back into the items.
    const int used = ShelfPacker::pack(items, 1024, 4096, 2);
    ASSERT_GT(used, 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& a = items[i];
        // The gap of 2 is also kept along the edges, and the returned height includes the one
        // below the lowest item.
        EXPECT_TRUE(a.x >= 2 && a.y >= 2 && a.x + a.w + 2 <= 1024 && a.y + a.h + 2 <= used) << i;
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const auto& b = items[j];
            // Two rectangles are clear of each other if, on at least one axis, one ends 2 or more
            // pixels before the other begins. An item at x 2 with width 100 therefore allows a
            // neighbour from x 104.
            const bool apart =
                a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x || a.y + a.h + 2 <= b.y || b.y + b.h + 2 <= a.y;
            ASSERT_TRUE(apart) << "items " << i << " and " << j << " overlap or touch";
        }
    }
    // Wider than the page by itself, so no arrangement could help.
    std::vector<ShelfPacker::Item> tooWide{{1030, 10, 0, 0}};
    EXPECT_EQ(ShelfPacker::pack(tooWide, 1024, 1024, 2), -1);
    // Two items and their gaps take 2 + 500 + 2 + 500 + 2 = 1006 of 1024 pixels each way, so four
    // fit and twenty cannot.
    std::vector<ShelfPacker::Item> tooMany(20, ShelfPacker::Item{500, 500, 0, 0});
    EXPECT_EQ(ShelfPacker::pack(tooMany, 1024, 1024, 2), -1);
}

TEST(ShelfPacker, OpensPagesInTurnAndKeepsEachItemOnOnePage) {
    // Twelve 300x300 items, three a shelf and three shelves a 1000x1000 page: nine on the
    // first page (numbered from 4 here), three on the next.
    std::vector<ShelfPacker::Item> items(12, ShelfPacker::Item{300, 300, 0, 0});
    // The last argument is the number of the first page, while the result is how many pages were
    // opened: 2 here, numbered 4 and 5. Three items take 2 + 3 * 302 = 908 pixels, and a fourth
    // would need 1210.
    ASSERT_EQ(ShelfPacker::packPages(items, 1000, 1000, 2, 4), 2);
    std::map<int, int> perPage;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& a = items[i];
        ++perPage[a.page];
        EXPECT_TRUE(a.x >= 2 && a.y >= 2 && a.x + a.w + 2 <= 1000 && a.y + a.h + 2 <= 1000) << i;
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const auto& b = items[j];
            // Items on different pages may share coordinates, so the gap is needed only within a
            // page.
            const bool apart = a.page != b.page || a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x ||
                               a.y + a.h + 2 <= b.y || b.y + b.h + 2 <= a.y;
            ASSERT_TRUE(apart) << "items " << i << " and " << j << " overlap or touch";
        }
    }
    EXPECT_EQ(perPage, (std::map<int, int>{{4, 9}, {5, 3}}));

    // Aligned: each item's position leaves its remainders over, 16 apart from the next.
    std::vector<ShelfPacker::Item> aligned;
    for (int i = 0; i < 40; ++i)
        aligned.push_back({30 + i, 20 + i % 7, 0, 0, 0, (i * 5) % 16, (i * 11) % 16});
    // The final 16 is the alignment step. Item 3 asks for remainders 15 and 33 % 16 = 1; as y must
    // be at least 2 to keep the edge gap, the first row it can take is 17.
    ASSERT_GE(ShelfPacker::packPages(aligned, 256, 256, 2, 0, 16), 1);
    for (std::size_t i = 0; i < aligned.size(); ++i) {
        const auto& a = aligned[i];
        EXPECT_TRUE(a.x % 16 == a.alignX && a.y % 16 == a.alignY && a.x >= 2 && a.y >= 2 &&
                    a.x + a.w + 2 <= 256 && a.y + a.h + 2 <= 256)
            << i << " at " << a.x << "," << a.y;
        for (std::size_t j = i + 1; j < aligned.size(); ++j) {
            const auto& b = aligned[j];
            ASSERT_TRUE(a.page != b.page || a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x ||
                        a.y + a.h + 2 <= b.y || b.y + b.h + 2 <= a.y)
                << "items " << i << " and " << j << " overlap or touch";
        }
    }

    std::vector<ShelfPacker::Item> none;
    // No items means no pages, which is a valid result and distinct from the -1 of a failure.
    EXPECT_EQ(ShelfPacker::packPages(none, 1000, 1000, 2, 0), 0);
    // The second item needs 998 + 2 + 2 = 1002 rows of 1000. One item that fits no page fails the
    // whole call, even though the first would fit.
    std::vector<ShelfPacker::Item> tooTall{{10, 10, 0, 0}, {10, 998, 0, 0}};
    EXPECT_EQ(ShelfPacker::packPages(tooTall, 1000, 1000, 2, 0), -1);
}

TEST(Palette, ResolvesNamesHexModifiersAndVariablesAndNamesTheRecipeOnErrors) {
    const Palette p(nlohmann::json{{"gold", "#ffcc00"}, {"ink", "#102030"}}, "style.json");
    const Color gold = p.resolve("gold", "t");
    EXPECT_FLOAT_EQ(gold.r, 1.0f);
    // Channels are scaled from 0-255 to 0-1: hex cc is 204, and 204 / 255 = 0.8.
    EXPECT_NEAR(gold.g, 0.8f, 1e-6);
    // The number after ~ multiplies the brightness, so red 1.0 becomes 0.5, and the number after /
    // gives the alpha. An eight-digit hex colour carries its alpha in the last two digits.
    EXPECT_NEAR(p.resolve("gold~0.5", "t").r, 0.5f, 1e-6);
    EXPECT_NEAR(p.resolve("ink/0.25", "t").a, 0.25f, 1e-6);
    EXPECT_NEAR(p.resolve("#00000080", "t").a, 128.0f / 255.0f, 1e-6);
    // The variable is replaced by its colour before the modifier applies: $c becomes gold, whose
    // green 0.8 is halved to 0.4.
    EXPECT_NEAR(p.resolve("$c~0.5", "t", {{"c", "gold"}}).g, 0.4f, 1e-6);

    // The second argument of resolve says where the colour was used, and it must come back in the
    // message so that the faulty recipe entry can be found.
    EXPECT_NE(
        errorOf([&] { p.resolve("golden", "atlas.json entry \"coin\""); }).find("atlas.json entry \"coin\""),
        std::string::npos);
    EXPECT_NE(errorOf([&] { p.resolve("gold~x", "here"); }).find("brightness"), std::string::npos);
    EXPECT_NE(errorOf([&] { p.resolve("$missing", "here"); }).find("$missing"), std::string::npos);
    // The table is checked on construction: no resolve call is needed for the malformed entry to
    // be reported by its name.
    EXPECT_NE(errorOf([] {
                  Palette(nlohmann::json{{"bad", "#12"}}, "style.json");
              }).find("\"bad\""),
              std::string::npos);
}

TEST(WavWriter, WritesA16BitPcmMonoHeader) {
    AudioBuffer b(22050, 100);
    b.add(0, 0.5f);
    b.add(1, -2.0f); // clamps to full scale
    const auto bytes = WavWriter::encode(b);
    // A 44-byte header and 100 samples of two bytes each; the samples that were not set are
    // written too.
    ASSERT_EQ(bytes.size(), 44u + 200u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(bytes[20], 1); // PCM
    EXPECT_EQ(bytes[22], 1); // mono
    EXPECT_EQ(bytes[24] | (bytes[25] << 8), 22050);
    EXPECT_EQ(bytes[34], 16); // bits
    // Full scale is 32767, so 0.5 gives 16383.5, which rounds to 16384. The second sample is
    // limited to -1 and becomes -32767, not -32768.
    EXPECT_EQ(static_cast<std::int16_t>(bytes[44] | (bytes[45] << 8)), 16384);
    EXPECT_EQ(static_cast<std::int16_t>(bytes[46] | (bytes[47] << 8)), -32767);
}

TEST(MusicComposer, TracksLastWholeBarsAndWrapTheirTailsIntoTheStart) {
    // One bar of a held pad whose release runs past the bar's end: the tail
    // must sound at the start of the loop, not be cut off.
    const nlohmann::json song = {
        {"name", "test"},
        {"bpm", 120},
        {"bars", 2},
        {"key", "C4"},
        {"progression", {"I", "V"}},
        {"pad",
         {{"instrument", {{"wave", "sine"}, {"attack", 0.01}, {"release", 0.01}, {"volume", 0.5}}},
          {"octave", 4}}},
        {"drums", {{"kick", "x..............."}}}};
    const AudioBuffer b = MusicComposer::compose(song, 22050, "test");
    // A beat at 120 bpm lasts half a second, so 8 beats take 4 seconds. The exact length matters:
    // samples added for a ringing tail would leave a gap in the beat when the track repeats.
    EXPECT_EQ(b.size(), 22050u * 4u); // 2 bars of 4 beats at 120 bpm
    float peak = 0;
    for (float s : b.samples())
        peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.5f);
    // A chord name that is not known must be refused and quoted in the message.
    EXPECT_NE(errorOf([] {
                  MusicComposer::compose({{"name", "x"}, {"bars", 1}, {"progression", {"IX"}}}, 22050,
                                         "audio.json");
              }).find("\"IX\""),
              std::string::npos);
}

// Holds the smallest style that can draw a button and a caption: three colours, one button scheme
// named "blue", and a caption fill and outline. Tests refer to these names, so renaming one breaks
// them.
class SpriteFactoryTest : public ::testing::Test {
protected:
    SpriteFactoryTest() : text_(ASSETGEN_FONT) {
        style_.palette = Palette(
            nlohmann::json{{"white", "#ffffff"}, {"ink", "#000000"}, {"blue", "#2040ff"}}, "style.json");
        style_.buttonFamily = {
            {"radius", 10},
            {"depth", 6},
            {"schemes",
             {{"blue", {{"top", "white"}, {"bottom", "blue"}, {"rim", "ink"}, {"border", "ink"}}}}}};
        style_.captionFamily = {{"fill", "white"}, {"outline", "ink"}};
    }
    // Draws one recipe entry and returns its sprites in the order the factory appends them; for a
    // pair, the normal sprite comes first and the pressed one second. An AssetError passes through
    // to the caller.
    std::vector<SpriteImage> make(const nlohmann::json& e) {
        std::vector<SpriteImage> out;
        SpriteFactory(style_, defs_, text_).make(e, "atlas.json", out);
        return out;
    }
    Style style_;
    // Left empty, so a drawing that uses a named definition is refused as unknown.
    nlohmann::json defs_ = nlohmann::json::object();
    TextRenderer text_;
};

TEST_F(SpriteFactoryTest, ButtonsAndCaptionsComeInEqualSizedPairs) {
    const auto buttons = make(
        {{"kind", "button"}, {"scheme", "blue"}, {"size", {200, 80}}, {"normal", "b1"}, {"pressed", "b2"}});
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].canvas.width(), 200);
    EXPECT_EQ(buttons[1].canvas.height(), 80);
    EXPECT_GT(buttons[0].border[0], 0);
    // The pressed face sits lower: its top rows are empty where the released face starts.
    EXPECT_GT(buttons[0].canvas.at(100, 4).a, buttons[1].canvas.at(100, 4).a);

    const auto captions = make(
        {{"kind", "caption"}, {"text", "RETRY"}, {"size", 30}, {"normal", "retry"}, {"pressed", "retry2"}});
    ASSERT_EQ(captions.size(), 2u);
    // Captions give only a text size, so the canvas is measured from the text; both states must
    // come out equal or the caption would change size when pressed.
    EXPECT_EQ(captions[0].canvas.width(), captions[1].canvas.width());
    EXPECT_EQ(captions[0].canvas.height(), captions[1].canvas.height());
    EXPECT_GT(captions[0].canvas.width(), 60);
}

TEST_F(SpriteFactoryTest, BadEntriesAreReportedWithTheirName) {
    EXPECT_NE(errorOf([&] {
                  make({{"kind", "sparkle"}, {"name", "x"}});
              }).find("unknown kind \"sparkle\""),
              std::string::npos);
    // A button entry has no "name" key, so the message must identify it by its "normal" sprite.
    EXPECT_NE(errorOf([&] {
                  make({{"kind", "button"}, {"scheme", "pink"}, {"size", {10, 10}}, {"normal", "pinky"}});
              }).find("\"pinky\""),
              std::string::npos);
    // A width of 0 must be refused before anything is drawn, with the key named.
    EXPECT_NE(
        errorOf([&] {
            make(
                {{"kind", "drawing"}, {"name", "d"}, {"size", {0, 10}}, {"shapes", nlohmann::json::array()}});
        }).find("\"size\""),
        std::string::npos);
    EXPECT_NE(
        errorOf([&] {
            make(
                {{"kind", "drawing"}, {"name", "d"}, {"size", {10, 10}}, {"shapes", {{{"use", "nothing"}}}}});
        }).find("unknown definition \"nothing\""),
        std::string::npos);
}

TEST(RecipeFile, PartsAppendToListsAndTablesAndRefuseAKeyTwice) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that happen at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("recipe_parts_" + std::to_string(::getpid()));
    fs::create_directories(dir / "atlas.d");
    // Each temporary stream closes at the end of its statement, so the text is on disk before the
    // recipe is read.
    std::ofstream(dir / "atlas.json") << R"({"padding": 2, "sprites": [{"name": "a"}], "defs": {"x": 1}})";
    // Part 2 is written before part 1 on purpose: the expected order a, b, c shows that parts are
    // joined by file name, after the main file, and not by creation.
    std::ofstream(dir / "atlas.d" / "2_map.json") << R"({"about": "map", "sprites": [{"name": "c"}]})";
    std::ofstream(dir / "atlas.d" / "1_menu.json") << R"({"sprites": [{"name": "b"}], "defs": {"y": 2}})";
    const nlohmann::json whole = RecipeFile::readWithParts((dir / "atlas.json").string());
    std::vector<std::string> names;
    for (auto& s : whole["sprites"])
        names.push_back(s["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(whole["defs"], nlohmann::json::parse(R"({"x": 1, "y": 2})"));
    EXPECT_EQ(whole["padding"], 2);

    // "x" is already in the main file's "defs". Lists may grow, but a table key given twice is an
    // error, reported with the name of the part that repeats it.
    std::ofstream(dir / "atlas.d" / "3_bad.json") << R"({"defs": {"x": 5}})";
    EXPECT_NE(errorOf([&] { RecipeFile::readWithParts((dir / "atlas.json").string()); }).find("3_bad.json"),
              std::string::npos);
    fs::remove_all(dir);
}

// An atlas in pages: the first group's sprites (named, then found in its layouts) on a page
// of their own, the others after them, aliases with the sprite they stand for, and each
// sprite's pixels on its page's image.
TEST_F(SpriteFactoryTest, AtlasPagesHoldEachGroupsSpritesApart) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("atlas_pages_" + std::to_string(::getpid()));
    fs::create_directories(root / "recipes");
    fs::create_directories(root / "Scenes");
    fs::create_directories(root / "UI");
    // The first object refers to b through "sprite", the second to the alias c2 under a nested
    // key, so the layout search has to look below the top level.
    std::ofstream(root / "Scenes" / "Menu.json")
        << R"({"objects": [{"name": "blue", "sprite": "b"}, {"look": {"pressed": "c2"}}]})";
    auto solid = [](const std::string& name, const std::string& color) {
        return nlohmann::json{{"kind", "solid"}, {"name", name}, {"size", {100, 100}}, {"color", color}};
    };
    // Sprites of 100x100 on a 128x256 page go in one column, as two would need 200 pixels, and two
    // rows, as three would need 300. The six entries hold five pictures, since the alias draws
    // nothing new.
    nlohmann::json recipe = {
        {"pages",
         {{"size", {128, 256}},
          {"groups", {{{"sprites", {"a"}}, {"layouts", {"Scenes/Menu.json"}}}, {{"sprites", {"d"}}}}}}},
        {"sprites",
         {solid("a", "white"),
          solid("b", "blue"),
          solid("c", "ink"),
          solid("d", "blue"),
          solid("e", "white"),
          {{"kind", "alias"}, {"name", "c2"}, {"of", "c"}}}}};
    const std::string recipePath = (root / "recipes" / "atlas.json").string();
    const SpriteFactory factory(style_, defs_, text_);
    const AtlasBuilder builder(factory, recipe, recipePath);
    const AtlasBuilder::Result r = builder.write((root / "UI").string());
    // Group one fills two pages with a, b and c; d and e take one each although there is room
    // beside c, because groups do not share pages.
    EXPECT_EQ(r.pages, 4);
    EXPECT_EQ(r.width, 128);
    EXPECT_EQ(r.height, 256);
    std::ifstream in(root / "UI" / "Atlas.json");
    const nlohmann::json table = nlohmann::json::parse(in);
    EXPECT_EQ(table.at("pages"), 4);
    const auto& sprites = table.at("sprites");
    // Two sprites fit on a page: a, b and (through the alias c2) c take the first group's
    // two pages; d the second group's; e, in no group, the last.
    const std::map<std::string, int> expected{{"a", 0}, {"b", 0}, {"c", 1}, {"c2", 1}, {"d", 2}, {"e", 3}};
    // The default of -1 matches no expected page, so an entry without a page number fails,
    // including those on page 0.
    for (const auto& [name, page] : expected)
        EXPECT_EQ(sprites.at(name).value("page", -1), page) << name;
    // An alias gets the complete entry of its target, position and page alike.
    EXPECT_EQ(sprites.at("c2"), sprites.at("c"));
    // The first page's file has no number; later ones add theirs.
    for (const char* file : {"Atlas", "Atlas_1", "Atlas_2", "Atlas_3"})
        EXPECT_TRUE(fs::exists(root / "UI" / (std::string(file) + ".rgba"))) << file;

    // Bad page recipes are refused with what is wrong.
    const std::pair<nlohmann::json, std::string> bad[] = {
        {{{"size", {128, 256}}, {"groups", {{{"sprites", {"zz"}}}}}}, "unknown sprite \"zz\""},
        {{{"size", {128, 256}}, {"groups", {{{"layouts", {"Scenes/None.json"}}}}}}, "None.json"},
        {{{"size", {64, 64}}, {"groups", nlohmann::json::array()}}, "does not fit on a 64x64 page"},
        {{{"size", {0, 64}}, {"groups", nlohmann::json::array()}}, "\"size\""},
        {{{"size", {128, 256}}, {"align", 3}, {"groups", nlohmann::json::array()}}, "\"align\""},
    };
    // Each case replaces just "pages" in the working recipe, so the message must come from that
    // change. The builder is constructed outside errorOf, which means the refusal is expected from
    // write. In the third case the 100x100 sprites are larger than the 64x64 page.
    for (const auto& [pages, message] : bad) {
        nlohmann::json broken = recipe;
        broken["pages"] = pages;
        const AtlasBuilder b(factory, broken, recipePath);
        EXPECT_NE(errorOf([&] { b.write((root / "UI").string()); }).find(message), std::string::npos)
            << message;
    }
    fs::remove_all(root);
}
