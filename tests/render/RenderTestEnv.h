/*
 * Gives each render test a fresh engine whose resources live in a scratch folder that is deleted
 * afterwards. Tests fill the folder through the write helpers and reach objects through world().
 */
#pragma once

// A headless engine over a temporary resources folder, for render tests.

#include "engine/core/Engine.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running in parallel processes out of each
        // other's folders.
        root_ = std::filesystem::temp_directory_path() /
                ("render_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_);
        engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{root_, {}, true, 1});
        // Scene JSON names components by type, so they must be registered before a test builds
        // one.
        engine::registerRenderComponents();
    }
    void TearDown() override {
        // The engine goes first, while the folder it was set up on still exists.
        engine_.reset();
        std::filesystem::remove_all(root_);
    }
    void write(const std::string& rel, const std::string& text) {
        auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete on
        // return.
        std::ofstream(p, std::ios::binary) << text;
    }
    // A w x h PNG whose pixel (x, y) is (x*10, y*10, 200, 255).
    void writePng(const std::string& rel, int w, int h) {
        auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto i = static_cast<std::size_t>((y * w + x) * 4);
                // The byte wraps past x = 25: 26 * 10 = 260 is stored as 4.
                px[i] = static_cast<unsigned char>(x * 10);
                px[i + 1] = static_cast<unsigned char>(y * 10);
                px[i + 2] = 200;
                px[i + 3] = 255;
            }
        stbi_write_png(p.string().c_str(), w, h, 4, px.data(), w * 4);
    }
    engine::World& world() { return engine_->world(); }

    std::filesystem::path root_;
    std::unique_ptr<engine::Engine> engine_;
};
