#pragma once

// The two window shapes a write journey runs in: two panes (the list, or the
// board, beside the issue) and a narrow window where the list and the issue
// are pages of their own, so that every view of the issue is checked after a
// write: the issue view, and the card once the page is left for the list.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"

#include <QQuickView>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace orvane::e2e {

enum class WindowLayout { TwoPanes, Narrow };

struct LayoutCase {
    DemoShape shape;
    WindowLayout layout;
};

inline void PrintTo(const LayoutCase &c, std::ostream *os)
{
    *os << (c.shape == DemoShape::Cloud ? "Cloud" : "DataCenter")
        << (c.layout == WindowLayout::Narrow ? ", narrow" : ", two panes");
}

// "DataCenter_TwoPanes", "Cloud_Narrow", ...
inline std::string layoutCaseName(const ::testing::TestParamInfo<LayoutCase> &info)
{
    return std::string(info.param.shape == DemoShape::Cloud ? "Cloud" : "DataCenter") +
           (info.param.layout == WindowLayout::Narrow ? "_Narrow" : "_TwoPanes");
}

// The window's size for the layout: wide enough for two panes, or too narrow for them.
inline void resizeFor(QQuickView *view, WindowLayout layout)
{
    if (layout == WindowLayout::Narrow)
        view->resize(600, 900);
    else
        view->resize(1400, 900);
}

// The issue's view: on two panes a tap on its card shows it beside the list;
// on a narrow window the tap pushes it as a page of its own, over the list.
// Returns false (with a note of what failed) when it does not show.
inline ::testing::AssertionResult showIssueIn(E2eDriver &d, WindowLayout layout, const QString &key)
{
    if (!issueViewShows(d, key) || !d.find(QStringLiteral("issueDetailsScreen"))) {
        if (!d.waitFor(QStringLiteral("issueCardTap_") + key, 20000))
            return ::testing::AssertionFailure() << "no card of " << key.toStdString() << " to tap";
        d.click(QStringLiteral("issueCardTap_") + key);
    }
    if (!d.waitUntil([&] { return issueViewShows(d, key); }, 20000))
        return ::testing::AssertionFailure() << "the issue view of " << key.toStdString() << " did not show";
    if (layout == WindowLayout::Narrow &&
        !d.waitUntil([&] { return d.find(QStringLiteral("issueCard_") + key) == nullptr; }, 10000))
        return ::testing::AssertionFailure() << "on a narrow window the issue stands as a page of its own";
    return ::testing::AssertionSuccess();
}

// The list (or board) with the issue's card: beside the issue on two panes; on
// a narrow window the issue page's back arrow leads back to it.
inline void showListIn(E2eDriver &d, WindowLayout layout)
{
    if (layout == WindowLayout::Narrow && d.find(QStringLiteral("issueDetailsScreen")))
        closeIssue(d);
}

} // namespace orvane::e2e
