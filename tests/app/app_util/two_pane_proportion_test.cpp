// The side-by-side layout's proportion: the right-to-left flip at creation,
// drag steps and their bounds, and where the panes go.

#include "app/app_util/two_pane/two_pane_proportion.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

struct Geometry {
    double startX, startWidth, endX, endWidth;
};

Geometry geometry(const TwoPaneProportion &m)
{
    return {m.startX(), m.startWidth(), m.endX(), m.endWidth()};
}

} // namespace

TEST(TwoPaneProportionTest, startPaneGetsPaneProportionInBothDirections)
{
    struct Case {
        bool rtl;
        double stored;
        Geometry expected;
    };
    const Case cases[] = {
        {false, 0.4, {0, 400, 400, 600}},
        {true, 0.6, {600, 400, 0, 600}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rtl ? "right-to-left" : "left-to-right");
        TwoPaneProportion m;
        m.setWidth(1000);
        m.setHasEndPane(true);
        m.initialize(0.4, c.rtl);
        EXPECT_DOUBLE_EQ(m.proportion(), c.stored);
        const Geometry g = geometry(m);
        EXPECT_DOUBLE_EQ(g.startX, c.expected.startX);
        EXPECT_DOUBLE_EQ(g.startWidth, c.expected.startWidth);
        EXPECT_DOUBLE_EQ(g.endX, c.expected.endX);
        EXPECT_DOUBLE_EQ(g.endWidth, c.expected.endWidth);
        // A later paneProportion does not move a layout already shown.
        m.initialize(0.7, c.rtl);
        EXPECT_DOUBLE_EQ(m.proportion(), c.stored);
    }
    TwoPaneProportion whole;
    whole.initialize(1.0, true);
    EXPECT_DOUBLE_EQ(whole.proportion(), 1.0) << "1 is not flipped";
}

TEST(TwoPaneProportionTest, dragStepsAreClampedAndTold)
{
    TwoPaneProportion m;
    m.setWidth(1200);
    m.setHasEndPane(true);
    m.initialize(0.4, false);
    QSignalSpy told(&m, &TwoPaneProportion::proportionChange);

    EXPECT_TRUE(m.drag(120));
    EXPECT_NEAR(m.proportion(), 0.5, 1e-12);
    EXPECT_TRUE(m.drag(-1200));
    EXPECT_DOUBLE_EQ(m.proportion(), 0.3);
    EXPECT_TRUE(m.drag(5000));
    EXPECT_DOUBLE_EQ(m.proportion(), 0.8);
    ASSERT_EQ(told.size(), 3);
    EXPECT_NEAR(told.at(0).at(0).toDouble(), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(told.at(1).at(0).toDouble(), 0.3);
    EXPECT_DOUBLE_EQ(told.at(2).at(0).toDouble(), 0.8);

    m.setMinProportion(0.2);
    m.drag(-5000);
    EXPECT_DOUBLE_EQ(m.proportion(), 0.2);
}

TEST(TwoPaneProportionTest, noEndPaneOrNoDragLeavesTheProportion)
{
    TwoPaneProportion alone;
    alone.setWidth(800);
    alone.initialize(0.4, true);
    EXPECT_TRUE(alone.showStart());
    EXPECT_FALSE(alone.showEnd());
    EXPECT_FALSE(alone.showStrip());
    EXPECT_DOUBLE_EQ(alone.startX(), 0);
    EXPECT_DOUBLE_EQ(alone.startWidth(), 800);
    EXPECT_FALSE(alone.drag(100));

    TwoPaneProportion fixed;
    fixed.setWidth(800);
    fixed.setHasEndPane(true);
    fixed.setIsDraggable(false);
    fixed.initialize(0.4, false);
    QSignalSpy told(&fixed, &TwoPaneProportion::proportionChange);
    EXPECT_FALSE(fixed.showStrip());
    EXPECT_FALSE(fixed.drag(100));
    EXPECT_DOUBLE_EQ(fixed.proportion(), 0.4);
    EXPECT_EQ(told.size(), 0);

    // One pane by priority: that pane across the whole width.
    fixed.setPanePriority(TwoPaneProportion::Start);
    EXPECT_DOUBLE_EQ(fixed.startWidth(), 800);
    EXPECT_FALSE(fixed.showEnd());
    fixed.setPanePriority(TwoPaneProportion::End);
    EXPECT_FALSE(fixed.showStart());
    EXPECT_DOUBLE_EQ(fixed.endX(), 0);
    EXPECT_DOUBLE_EQ(fixed.endWidth(), 800);
}
