#include <gtest/gtest.h>

#include "display/unit_conversions.h"

namespace {

TEST(UnitConversions, MulDivRoundsHalvesAwayFromZero) {
    const struct {
        std::int32_t a, b, c, want;
    } cases[] = {
        {187, 2540, 96, 4948},  // 4947.7
        {3, 1, 2, 2},           // 1.5
        {5, 1, 2, 3},           // 2.5: away from zero, not to even
        {-3, 1, 2, -2},         // -1.5
        {3, -1, 2, -2},
        {214, 144, 96, 321},         // 321.0
        {28, 120, 96, 35},           // 35.0
        {214, 110, 96, 245},         // 245.2
        {65535, 2540, 96, 1733947},  // 1733946.9: the largest picture a JPEG holds
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDivRounded(c.a, c.b, c.c), c.want) << c.a << " " << c.b << " " << c.c;
}

// A picture's pixels go to HIMETRIC and back at the same dots per inch within a fraction of a
// pixel: the layout's measure keeps the picture's own size on a full screen.
TEST(UnitConversions, PixelsThroughHimetricAtTheScreensDpi) {
    const struct {
        std::int32_t pixels;
        int dpi;
        std::int32_t himetric;
    } cases[] = {{187, 96, 4948}, {199, 96, 5265}, {187, 120, 3958}, {1, 144, 18}, {0, 96, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(PixelsToHimetric(c.pixels, c.dpi), c.himetric) << c.pixels << " at " << c.dpi;
        EXPECT_NEAR(HimetricToPixels(c.himetric, c.dpi), c.pixels, 0.03f) << c.pixels;
    }
}

TEST(UnitConversions, TwipsAndLengthsDesignedAt96Dpi) {
    EXPECT_FLOAT_EQ(TwipsPerPixel(96), 15);
    EXPECT_FLOAT_EQ(TwipsPerPixel(120), 12);
    EXPECT_FLOAT_EQ(TwipsPerPixel(192), 7.5f);
    const struct {
        int dpi;
        std::int32_t width, height;  // the credit line's 214 x 28 box
    } cases[] = {{96, 214, 28}, {120, 268, 35}, {144, 321, 42}, {192, 428, 56}, {72, 161, 21}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScaledFrom96(214, c.dpi), c.width) << c.dpi;
        EXPECT_EQ(ScaledFrom96(28, c.dpi), c.height) << c.dpi;
    }
}

}  // namespace
