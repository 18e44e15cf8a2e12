#include "GeneratedOutput.h"

#include <array>
#include <gtest/gtest.h>

// The 3D score display shows digit d from column d mod 4, row d / 4 (from the
// top) of the digit sheet; a seven-segment 8 lights more than a 0, a 0 more
// than a 7, a 7 more than a 1, and the two spare cells stay dark.
TEST(TextureOutput, ScoreDigitSheetHasTheDigitsInReadingOrder) {
    const auto img = GeneratedOutput::loadPng(GeneratedOutput::root() + "/Texture/ScoreDigits.png");
    ASSERT_GT(img.width, 0);
    const int cw = img.width / 4;
    const int ch = img.height / 3;
    auto lit = [&](int cell) {
        int n = 0;
        for (int y = (cell / 4) * ch; y < (cell / 4 + 1) * ch; ++y) {
            for (int x = (cell % 4) * cw; x < (cell % 4 + 1) * cw; ++x) {
                const std::uint8_t* p = img.pixel(x, y);
                n += p[0] > 200 && p[1] > 200;
            }
        }
        return n;
    };
    EXPECT_GT(lit(8), lit(0));
    EXPECT_GT(lit(0), lit(7));
    EXPECT_GT(lit(7), lit(1));
    EXPECT_GT(lit(1), 0);
    EXPECT_EQ(lit(10), 0);
    EXPECT_EQ(lit(11), 0);
    EXPECT_GT(lit(2), lit(7));
}

TEST(TextureOutput, SuitTexturesCarryTheirSuitColour) {
    // Mean colour of each jacket: white is brightest, red is red, blue is blue, black is darkest.
    auto mean = [](int suit) {
        const auto img = GeneratedOutput::loadPng(GeneratedOutput::root() + "/Texture/Cloth_" +
                                                  std::to_string(suit) + ".png");
        double r = 0, g = 0, b = 0;
        for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
            r += img.rgba[i];
            g += img.rgba[i + 1];
            b += img.rgba[i + 2];
        }
        const double n = std::max<double>(1.0, static_cast<double>(img.rgba.size() / 4));
        return std::array<double, 3>{r / n, g / n, b / n};
    };
    const auto white = mean(1), black = mean(2), red = mean(3), blue = mean(5);
    EXPECT_GT(white[0] + white[1] + white[2], black[0] + black[1] + black[2]);
    EXPECT_GT(red[0], red[2] + 10);
    EXPECT_GT(blue[2], blue[0] + 10);
}
