/*
 * Checks how declared fields are filled from JSON and how mistakes in the data are reported. One
 * declare function serves two modes: given data, it writes defaults or the file's values into the
 * members; without data, it only records the fields, against which entries are checked later.
 */
#include "engine/core/SceneFields.h"

#include <gtest/gtest.h>

namespace {

// The initial values differ from the declared defaults, so a test can tell an untouched member
// from a defaulted one.
struct Button {
    std::string target = "unset";
    float speed = -1.f;
    bool loop = false;
    glm::vec3 offset{9.f};
    std::vector<std::string> names;
    void declare(engine::SceneFields& f) {
        f.add("target", target, std::string("Main"));
        f.add("speed", speed, 1.5f);
        f.add("loop", loop, true);
        f.add("offset", offset, glm::vec3(0.f));
        f.add("names", names);
    }
};

std::vector<std::string> fieldsOf(const std::vector<engine::SceneFields::Problem>& problems) {
    std::vector<std::string> out;
    for (auto& p : problems)
        out.push_back(p.field + ": " + p.message);
    return out;
}

TEST(SceneFields, ApplyGivesDefaultsThenTheFilesValues) {
    auto data =
        nlohmann::json::parse(R"({"type": "Button", "speed": 3, "names": ["a", "b"], "offset": [1, 2, 3]})");
    Button b;
    engine::SceneFields f(data);
    b.declare(f);
    EXPECT_EQ(b.target, "Main");
    EXPECT_FLOAT_EQ(b.speed, 3.f);
    EXPECT_TRUE(b.loop);
    EXPECT_EQ(b.offset, glm::vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(b.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(f.given("speed"));
    EXPECT_FALSE(f.given("target"));
    EXPECT_TRUE(f.problems().empty());
}

TEST(SceneFields, UnknownAndMistypedFieldsAreProblemsAndKeepTheDefault) {
    auto data = nlohmann::json::parse(R"({"type": "Button", "enabled": false, "targte": "Map",
                                          "speed": "fast", "offset": [1, 2]})");
    Button b;
    engine::SceneFields f(data);
    b.declare(f);
    EXPECT_FLOAT_EQ(b.speed, 1.5f);
    // A list of the wrong length is refused whole; its 1 and 2 are not used.
    EXPECT_EQ(b.offset, glm::vec3(0.f));
    // Mistyped fields come first, in declaration order, then unknown ones. The keys type and
    // enabled pass without being declared.
    EXPECT_EQ(fieldsOf(f.problems()),
              (std::vector<std::string>{"speed: expects a number", "offset: expects [x, y, z]",
                                        "targte: unknown field"}));
}

TEST(SceneFields, DescribeModeLeavesMembersAndChecksEntriesLater) {
    Button b;
    engine::SceneFields f;
    b.declare(f);
    EXPECT_EQ(b.target, "unset"); // describe mode binds nothing
    ASSERT_EQ(f.declared().size(), 5u);
    auto entry = nlohmann::json::parse(R"({"type": "Button", "loop": 1, "names": [1], "colour": "red"})");
    // The number 1 for loop is not reported, so only two problems remain.
    EXPECT_EQ(fieldsOf(engine::SceneFields::check(entry, f.declared())),
              (std::vector<std::string>{"colour: unknown field", "names: expects a list of texts"}));
}

} // namespace
