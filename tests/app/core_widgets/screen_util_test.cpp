/*
 * Checks the figures ScreenUtil derives from its last measurement of window, design size, pixel
 * ratio and status bar. That measurement is static and shared, so a test first sets it through
 * init or layoutPass and then reads the static getters, and the fixture puts a neutral one back
 * afterwards.
 */
#include "app/core_widgets/screen_util/screen_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace screen_util_test {

using orvane::screen::ScreenUtil;

namespace {

class ScreenUtilTest : public ::testing::Test
{
protected:
    // Window and design size are equal here, so both scales return to 1 and a later test does not
    // inherit this one's sizes.
    void TearDown() override { ScreenUtil::init(375, 815, QSizeF(375, 815), 1, 0); }
};

} // namespace

TEST_F(ScreenUtilTest, ConversionsFollowTheMeasuredWindow)
{
    // r16 follows the smaller of the two scales, and setSp shares it: at 1280x720 they are about
    // 3.413 and 0.883, so 16 becomes about 14.1.
    struct Case {
        double width, height;
        double scaleWidth, scaleHeight, w16, h16, r16;
    } cases[] = {
        {750, 1630, 2, 2, 32, 32, 32},
        {1280, 720, 1280.0 / 375, 720.0 / 815, 16 * 1280.0 / 375, 16 * 720.0 / 815, 16 * 720.0 / 815},
        {375, 815, 1, 1, 16, 16, 16},
    };
    for (const Case &c : cases) {
        ScreenUtil::init(c.width, c.height, QSizeF(375, 815), 1.5, 0);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_DOUBLE_EQ(ScreenUtil::scaleWidth(), c.scaleWidth);
        EXPECT_DOUBLE_EQ(ScreenUtil::scaleHeight(), c.scaleHeight);
        EXPECT_DOUBLE_EQ(ScreenUtil::setWidth(16), c.w16);
        EXPECT_DOUBLE_EQ(ScreenUtil::setHeight(16), c.h16);
        EXPECT_DOUBLE_EQ(ScreenUtil::radius(16), c.r16);
        EXPECT_DOUBLE_EQ(ScreenUtil::setSp(16), c.r16);
        EXPECT_DOUBLE_EQ(ScreenUtil::sw(0.5), c.width / 2);
        EXPECT_DOUBLE_EQ(ScreenUtil::sh(1), c.height);
        EXPECT_DOUBLE_EQ(ScreenUtil::dp(2), 3);
        EXPECT_DOUBLE_EQ(ScreenUtil::statusBarHeight(), 0);
    }
    // The loop's last case, 375x815, is still in force.
    EXPECT_NEAR(ScreenUtil::scaleWidth(), 1, 1e-12);
    ScreenUtil::init(1280, 720, QSizeF(375, 815), 1, 0);
    EXPECT_NEAR(ScreenUtil::scaleWidth(), 3.413, 1e-3);
    EXPECT_NEAR(ScreenUtil::scaleHeight(), 0.883, 1e-3);
}

TEST_F(ScreenUtilTest, ZeroWidthPassKeepsThePreviousMeasurement)
{
    ASSERT_TRUE(ScreenUtil::layoutPass(750, 1630, QSizeF(375, 815), 1, 0, QStringLiteral("Orientation.portrait")));
    EXPECT_FALSE(ScreenUtil::layoutPass(0, 500, QSizeF(375, 815), 1, 0, QStringLiteral("Orientation.portrait")));
    EXPECT_DOUBLE_EQ(ScreenUtil::current().screenWidth, 750);
    // 750/375 and 1630/815 are both 2, so the refused pass left no trace.
    EXPECT_DOUBLE_EQ(ScreenUtil::scaleText(), 2);
}

TEST_F(ScreenUtilTest, StatusBarInLogicalPixelsAndNaNText)
{
    ScreenUtil::init(800, 600, QSizeF(375, 815), 2, 48);
    // 48 device pixels at a ratio of 2.
    EXPECT_DOUBLE_EQ(ScreenUtil::statusBarHeight(), 24);
    // A design size of 0 by 0 over a window of 0 by 0 gives no number.
    ScreenUtil::init(0, 0, QSizeF(0, 0), 1, 0);
    EXPECT_TRUE(std::isnan(ScreenUtil::scaleText()));
}

} // namespace screen_util_test
