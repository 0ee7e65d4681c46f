// Where the shared sliding sheet settles after a drag.

#include "app/core_widgets/sliding_sheet/sliding_sheet_logic.h"

#include <gtest/gtest.h>

namespace sliding_sheet_logic_test {

using orvane::SlidingSheetLogic;

TEST(SlidingSheetLogicTest, releasesSettleAtTheNearestSnapOrFollowAFling)
{
    const QList<double> snaps{1.0, 0.6};
    struct Case {
        double position, velocity, expected;
    } cases[] = {
        {0.75, 0, 0.6},  // nearest
        {0.85, 0, 1.0},
        {0.35, 0, 0.6},  // above half of the lowest snap
        {0.25, 0, 0.0},  // below it: closes
        {0.65, 2, 1.0},  // a fling up takes the next snap up
        {0.95, -2, 0.6}, // a fling down the next one down
        {0.6, -2, 0.0},  // from the lowest snap it closes
        {1.0, 2, 1.0},   // nothing above the top
        {0.62, 0.5, 0.6}, // a slow release is no fling
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(SlidingSheetLogic::settle(c.position, c.velocity, snaps), c.expected)
            << c.position << " at " << c.velocity;
    EXPECT_DOUBLE_EQ(SlidingSheetLogic::settle(0.3, 0, {}), 0.3);
    EXPECT_DOUBLE_EQ(SlidingSheetLogic::clampPosition(1.4, snaps), 1.0);
    EXPECT_DOUBLE_EQ(SlidingSheetLogic::clampPosition(-0.1, snaps), 0.0);
}

} // namespace sliding_sheet_logic_test
