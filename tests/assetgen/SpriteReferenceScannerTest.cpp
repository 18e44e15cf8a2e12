/*
 * Feeds C++ snippets, layout JSON and a temporary folder tree to the scanner and checks which
 * sprite names come out. The first two tests fill a References map directly through scanCode and
 * scanJson; the third calls scanTree, which reads real files and returns such a map. Names that
 * must be ignored sit beside names that must be found, so matching too much fails as well as
 * matching too little.
 */
#include "SpriteReferenceScanner.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

TEST(SpriteReferenceScanner, FindsWholeLiteralsPassedToSpriteNameCallsAndInitialisers) {
    const std::string code = R"cpp(
        sprite->setSpriteName("anniu");
        back.SetSpriteName( "Down_button2" );
        icon->SetSpriteName(isPressed ? "a" : "b");          // not a whole literal
        label.setSpriteName("level_" + std::to_string(n));   // built at run time
        swapSpriteNames("home2", "home");
        const std::string pressedSpriteName = "button_149_2";
        static constexpr const char* kNormalSpriteName{"button_149_1"};
        // setSpriteName("commented_out");
        /* setSpriteName("also_commented"); */
        log("setSpriteName(\"inside_a_string\")");
        if (currentSpriteName == "ignored_comparison") {}
    )cpp";
    SpriteReferenceScanner::References refs;
    SpriteReferenceScanner::scanCode(code, "x.cpp", refs);
    std::set<std::string> names;
    for (const auto& [name, where] : refs)
        names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"anniu", "Down_button2", "home2", "home", "button_149_2",
                                            "button_149_1"}));
    EXPECT_EQ(refs.at("anniu"), "x.cpp:2");
}

TEST(SpriteReferenceScanner, FindsSpriteKeysAnywhereInLayouts) {
    const auto doc = nlohmann::json::parse(R"({
        "name": "Upper_Panel",
        "children": [
            {"name": "Pause_Button", "widget": {"sprite": "pause_button"}},
            {"name": "Icon", "widget": {"spriteName": "tuci", "label": "sprite"}},
            {"sprite": 3}
        ]})");
    SpriteReferenceScanner::References refs;
    SpriteReferenceScanner::scanJson(doc, "layout.json", refs);
    // The number under "sprite" and the label whose value is "sprite" must add nothing.
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_TRUE(refs.count("pause_button"));
    EXPECT_TRUE(refs.count("tuci"));
}

TEST(SpriteReferenceScanner, ScansCodeFoldersAndLayoutsButNotTheSkippedFolder) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "assetgen_scanner_tree";
    // Clears what an aborted earlier run may have left, since stray files would change the counts
    // below.
    fs::remove_all(root);
    fs::create_directories(root / "bout");
    fs::create_directories(root / "resources" / "UI");
    fs::create_directories(root / "resources" / "recipes");
    std::ofstream(root / "bout" / "FightView.cpp") << "x.SetSpriteName(\"tuciciji\");\n";
    std::ofstream(root / "bout" / "notes.txt") << "x.SetSpriteName(\"not_code\");\n";
    std::ofstream(root / "resources" / "UI" / "Fight.json") << R"({"sprite": "anniu2"})";
    // Cut off after the colon, so parsing fails; the scan must go on and list the file in
    // `malformed`.
    std::ofstream(root / "resources" / "UI" / "Broken.json") << R"({"sprite": )";
    std::ofstream(root / "resources" / "recipes" / "atlas.json") << R"({"sprite": "recipe_only"})";
    std::vector<std::string> malformed;
    // "career" is never created here, so a code folder that does not exist must be tolerated.
    const auto refs = SpriteReferenceScanner::scanTree(root.string(), {"bout", "career"}, "resources",
                                                       "resources/recipes", &malformed);
    EXPECT_EQ(refs.size(), 2u);
    EXPECT_TRUE(refs.count("tuciciji"));
    EXPECT_TRUE(refs.count("anniu2"));
    ASSERT_EQ(malformed.size(), 1u);
    EXPECT_NE(malformed[0].find("Broken.json"), std::string::npos);
    fs::remove_all(root);
}
