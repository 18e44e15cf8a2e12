/*
 * Tests how materials and textures are loaded, shared between renderers and replaced by defaults.
 * Files are written into the test's resources first, then reached either through Resources
 * directly or through ObjectBuilder, which configures a renderer from JSON. Two rules run through
 * the tests: a material loaded by name is one shared object, and bad input is reported while
 * whatever can be read still takes effect.
 */
#include "RenderTestEnv.h"
#include "engine/core/ObjectBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/SceneData.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

using namespace engine;

TEST_F(RenderTest, MaterialLoadedByNameIsSharedByEveryRenderer) {
    write("Materials/PlayerScore.json",
          R"({"shader":"unlit","color":[0.5,0.5,0.5],"_TintColor":[0,0,0,1],"textureScale":[0.25,0.33]})");
    auto* a = world().createObject("DigitA")->addComponent<MeshRenderer>();
    auto* b = world().createObject("DigitB")->addComponent<MeshRenderer>();
    ObjectBuilder::configure(
        *a, nlohmann::json::parse(R"({"mesh":"quad","materials":["Materials/PlayerScore"]})"));
    ObjectBuilder::configure(
        *b, nlohmann::json::parse(R"({"mesh":"quad","materials":["Materials/PlayerScore"]})"));
    // Loads the same name a third time. The comparisons with it below are of pointers, so an equal
    // copy would not pass.
    auto loaded = Resources::current().load<Material>("Materials/PlayerScore");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name(), "PlayerScore");
    EXPECT_EQ(loaded->shader, ShaderKind::Unlit);
    // The file gives only three numbers, so the alpha is filled in as 1.
    EXPECT_EQ(loaded->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_EQ(loaded->getColor("_TintColor"), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(loaded->mainTextureScale(), glm::vec2(0.25f, 0.33f));
    ASSERT_EQ(a->material(), loaded);
    ASSERT_EQ(b->material(), loaded);

    // One change through the resource is what both renderers draw with.
    loaded->setColor("_Color", glm::vec4(1.f));
    loaded->setColor("_TintColor", glm::vec4(0, 1, 0, 1));
    loaded->setMainTextureOffset({0.75f, 0.33f});
    // Neither renderer is given the material again; the changes reach them because they hold the
    // same object.
    for (auto* r : {a, b}) {
        EXPECT_EQ(r->materialFor(0)->color, glm::vec4(1.f));
        EXPECT_EQ(r->materialFor(0)->tintColor(), glm::vec4(0, 1, 0, 1));
        EXPECT_EQ(r->materialFor(0)->mainTextureOffset(), glm::vec2(0.75f, 0.33f));
    }
}

TEST_F(RenderTest, MaterialTextureComesFromResourcesAndCanBeSwapped) {
    // The sides differ, so swapping width and height would show.
    writePng("Texture/Cloth_1.png", 4, 3);
    writePng("Texture/Cloth_3.png", 8, 8);
    write("Materials/PlayerCloth.json", R"({"mainTexture":"Texture/Cloth_1"})");
    auto m = Resources::current().load<Material>("Materials/PlayerCloth");
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->mainTexture(), nullptr);
    // The material names its texture by path without an extension, while the texture's own name is
    // just the last part.
    EXPECT_EQ(m->mainTexture()->name(), "Cloth_1");
    EXPECT_EQ(m->mainTexture()->width(), 4);
    EXPECT_EQ(m->mainTexture()->height(), 3);
    // Pixel rows come top first, as in the file.
    EXPECT_EQ(m->mainTexture()->pixel(2, 1), (20u << 24) | (10u << 16) | (200u << 8) | 255u);
    m->setMainTexture(Resources::current().load<Texture>("Texture/Cloth_3"));
    EXPECT_EQ(m->mainTexture()->name(), "Cloth_3");
    // Loading the name again must return the very texture the material holds, not a second one.
    EXPECT_EQ(Resources::current().load<Texture>("Texture/Cloth_3"), m->mainTexture());
}

TEST_F(RenderTest, BadMaterialAndTextureFilesAreReportedNotFatal) {
    std::vector<std::string> errors;
    // The callback holds a reference to the local list, so it has to be removed before the test
    // ends.
    int id = Log::addCallback([&](const std::string& msg, const std::string&, LogKind k) {
        if (k == LogKind::Error) errors.push_back(msg);
    });
    // Keeps the expected errors out of the test's output; callbacks still receive them.
    Log::setQuiet(true);
    write("Materials/Broken.json", "{not json");
    // Three different faults in one file: an unknown shader name, text where a colour belongs, and
    // a texture that does not exist.
    write("Materials/Odd.json", R"({"shader":"glossy","color":"red","mainTexture":"Texture/Missing"})");
    write("Texture/Garbage.png", "this is not a png");
    // Text that is not JSON leaves nothing to build on, so here the result is null and not a
    // material with defaults.
    EXPECT_EQ(Resources::current().load<Material>("Materials/Broken"), nullptr);
    auto odd = Resources::current().load<Material>("Materials/Odd");
    ASSERT_NE(odd, nullptr); // the readable parts stand, the rest keeps its defaults
    EXPECT_EQ(odd->shader, ShaderKind::Lit);
    EXPECT_EQ(odd->color, glm::vec4(1.f));
    EXPECT_EQ(odd->mainTexture(), nullptr);
    EXPECT_EQ(Resources::current().load<Texture>("Texture/Garbage"), nullptr);
    Log::removeCallback(id);
    Log::setQuiet(false);
    // Looks for a part of the message, so the wording may change as long as it names the file or
    // value at fault.
    auto mentions = [&](const std::string& what) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(mentions("Broken.json"));
    EXPECT_TRUE(mentions("glossy"));
    EXPECT_TRUE(mentions("Texture/Missing"));
    EXPECT_TRUE(mentions("Garbage.png"));
}

TEST_F(RenderTest, InlineMaterialsAndMaterialFallbacks) {
    auto* r = world().createObject("Box")->addComponent<MeshRenderer>();
    // Entries in the list may be material objects written in place as well as resource names.
    ObjectBuilder::configure(
        *r,
        nlohmann::json::parse(
            R"({"mesh":"cube","materials":[{"color":[1,0,0,1],"shader":"additive"},{"color":[0,0,1]}]})"));
    ASSERT_EQ(r->materials.size(), 2u);
    EXPECT_EQ(r->materialFor(0)->shader, ShaderKind::Additive);
    EXPECT_TRUE(r->materialFor(0)->isTransparent());
    EXPECT_EQ(r->materialFor(1)->color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(r->materialFor(5), r->materials.back()); // submeshes past the list use the last one
    Log::setQuiet(true);
    // A colour at the top level sets the first material. The two bad fields are returned as
    // problems and do not stop the good one.
    auto problems =
        ObjectBuilder::configure(*r, nlohmann::json::parse(R"({"color":[0,1,0],"shader":7,"mesh":12})"));
    EXPECT_EQ(problems.size(), 2u); // "shader" and "mesh" are of the wrong kind
    Log::setQuiet(false);
    EXPECT_EQ(r->material()->color, glm::vec4(0, 1, 0, 1));
    // The first material was additive before, so Lit shows that its old shader did not carry over.
    EXPECT_EQ(r->material()->shader, ShaderKind::Lit);
    // A mesh value of the wrong kind leaves the earlier mesh in place.
    EXPECT_EQ(r->mesh, Mesh::primitive("cube"));
    r->materials.clear();
    // With an empty list materialFor still gives something to draw with, while material() reports
    // that none is set.
    EXPECT_EQ(r->materialFor(0), Material::defaultMaterial());
    EXPECT_EQ(r->material(), nullptr);
}
