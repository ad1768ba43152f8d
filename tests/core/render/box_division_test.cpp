#include "core/render/box_division.h"

#include "core/render/effects.h"

#include <gtest/gtest.h>

using namespace glyfana;

namespace {

// Every sum a window of each width can hold, divided both ways, against the plain rounded division.
TEST(BoxDivision, bothFormsGiveTheRoundedQuotientOfEveryWindowSum)
{
    // The blur's widest box: a third of the largest radius, rounded up, on either side.
    const int widestBlurBox = 2 * ((kBlurRadiusLimit + 2) / 3) + 1;
    ASSERT_LE(widestBlurBox, kNarrowBoxWidthLimit);
    for (int width = 3; width <= kNarrowBoxWidthLimit; width += 2) {
        const BoxDivision wide = boxDivision(width);
        const NarrowBoxDivision narrow = narrowBoxDivision(width);
        for (int sum = 0; sum <= 255 * width; ++sum) {
            const auto expected = static_cast<std::uint8_t>((sum + width / 2) / width);
            if (width <= 101) {
                ASSERT_EQ(boxValue(static_cast<std::uint32_t>(sum), wide), expected) << width << ", " << sum;
            }
            ASSERT_EQ(boxValue(static_cast<std::uint16_t>(sum), narrow), expected) << width << ", " << sum;
        }
    }
}

} // namespace
