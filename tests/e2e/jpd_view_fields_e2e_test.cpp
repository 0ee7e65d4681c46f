// The Product Discovery board of the Cloud demo, by taps: the idea panel's
// "Fields in this view" names the view's fields the idea holds no value of
// (its key, the formulas), the table keeps its summary column while it
// scrolls sideways, and on a narrow window the view's Rename sheet holds its
// name field and Update button inside the window.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"

#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWheelEvent>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

QRectF jpdViewFieldsSceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The texts shown under an item.
QStringList jpdViewFieldsTexts(QQuickItem *root)
{
    QStringList out;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        const QVariant text = child->property("text");
        if (text.typeId() == QMetaType::QString && !text.toString().isEmpty())
            out << text.toString();
        out << jpdViewFieldsTexts(child);
    }
    return out;
}

// Turns the wheel sideways over the item once, as a person scrolls a table to its right.
void jpdViewFieldsWheelRight(QQuickView *view, QQuickItem *over)
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    const QPointF at = over->mapToScene(QPointF(over->width() / 2, over->height() / 2));
    QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    wheel.setTimestamp(quint64(clock.elapsed()) + 1000);
    QCoreApplication::sendEvent(view, &wheel);
}

class JpdViewFieldsE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    void openBoard(QSize window)
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), cloud.signedInAccount());
        app.start();
        app.view()->resize(window);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        openProjectByTaps(d, u"IDEA"_s);
        d.waitFor(u"jiraProductDiscoveryScreen"_s, 20000);
        ASSERT_TRUE(d.waitUntil([&] { return controller() && controller()->loaded(); }, 20000));
    }

    jpd_screen::JpdScreenController *controller()
    {
        auto *s = app.driver().find(u"jiraProductDiscoveryScreen"_s);
        return s ? qvariant_cast<jpd_screen::JpdScreenController *>(s->property("controller")) : nullptr;
    }

    // Waits until the item stands still inside the window (a sheet slides in).
    bool settledInWindow(QQuickItem *item)
    {
        QRectF last;
        int still = 0;
        return app.driver().waitUntil([&] {
            const QRectF now = jpdViewFieldsSceneRect(item);
            still = now == last ? still + 1 : 0;
            last = now;
            const QRectF window(QPointF(0, 0), app.view()->size());
            return still >= 3 && window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(now);
        }, 5000);
    }

    PictureOrigin pictures;
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(JpdViewFieldsE2eTest, fieldsInThisViewNameTheViewsFieldsTheIdeaHoldsNoValueOf)
{
    openBoard(QSize(1280, 720));
    E2eDriver &d = app.driver();
    QQuickItem *cell = d.waitFor(u"jpdCell_IDEA-1_summary"_s, 10000);
    auto *open = cell->findChild<QQuickItem *>(u"jpdOpenDetailsButton"_s);
    ASSERT_TRUE(open && open->isVisible());
    QTest::mouseClick(app.view(), Qt::LeftButton, {},
                      open->mapToScene(QPointF(open->width() / 2, open->height() / 2)).toPoint());
    d.waitFor(u"jpdIdeaDetailsPanel"_s, 10000);
    QQuickItem *section = d.waitFor(u"jpdDetailsFieldsInThisView"_s, 10000);
    d.scrollIntoView(u"jpdDetailsFieldsInThisView"_s);
    // "All ideas" shows Key, Value score and Insights beside the idea view's pinned fields.
    ASSERT_TRUE(d.waitUntil([&] {
        const QStringList texts = jpdViewFieldsTexts(section);
        return texts.contains(u"Key"_s) && texts.contains(u"Value score"_s) && texts.contains(u"Insights"_s);
    }, 10000)) << jpdViewFieldsTexts(section).join(u" | "_s).toStdString();
    EXPECT_TRUE(jpdViewFieldsTexts(section).contains(u"IDEA-1"_s)) << "the key reads the idea's key";
    d.saveScreenshot(u"fields_in_this_view"_s);
}

TEST_F(JpdViewFieldsE2eTest, theSummaryColumnStaysWhileTheTableScrollsSideways)
{
    openBoard(QSize(700, 720));
    E2eDriver &d = app.driver();
    QQuickItem *summary = d.waitFor(u"jpdCell_IDEA-1_summary"_s, 10000);
    QQuickItem *key = d.waitFor(u"jpdCell_IDEA-1_issuekey"_s, 10000);
    QQuickItem *area = d.find(u"jpdTableArea"_s);
    ASSERT_NE(area, nullptr);
    const qreal summaryLeft = jpdViewFieldsSceneRect(summary).left();
    const qreal keyLeft = jpdViewFieldsSceneRect(key).left();
    // Sideways until the key column has passed under the summary.
    ASSERT_TRUE(d.waitUntil([&] {
        if (jpdViewFieldsSceneRect(key).left() < summaryLeft)
            return true;
        jpdViewFieldsWheelRight(app.view(), area);
        return false;
    }, 10000)) << "the table scrolls sideways";
    d.saveScreenshot(u"table_scrolled_700"_s);
    EXPECT_LT(jpdViewFieldsSceneRect(key).left(), keyLeft);
    EXPECT_NEAR(jpdViewFieldsSceneRect(summary).left(), summaryLeft, 1.0) << "the summary column stays in place";
    EXPECT_GT(summary->z(), key->z()) << "and is drawn over the columns passing under it";
}

TEST_F(JpdViewFieldsE2eTest, theRenameSheetHoldsItsFieldAndUpdateInsideANarrowWindow)
{
    openBoard(QSize(600, 800));
    E2eDriver &d = app.driver();
    d.click(u"jpdViewPickerButton"_s);
    QQuickItem *row = d.waitFor(u"jpdViewMenu_All ideas"_s, 10000);
    ASSERT_TRUE(settledInWindow(row));
    d.click(u"jpdViewMenu_All ideas"_s);
    QQuickItem *rename = d.waitFor(u"jpdViewEdit_rename"_s, 5000);
    ASSERT_TRUE(settledInWindow(rename));
    d.click(u"jpdViewEdit_rename"_s);
    QQuickItem *input = d.waitFor(u"jpdRenameViewInput"_s, 5000);
    QQuickItem *update = d.waitFor(u"jpdRenameViewUpdate"_s, 5000);
    EXPECT_TRUE(settledInWindow(input)) << "the name field stands inside the window";
    EXPECT_TRUE(settledInWindow(update)) << "Update stands inside the window";
    QQuickItem *sheet = d.find(u"slidingSheetContent"_s);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(jpdViewFieldsSceneRect(sheet).contains(jpdViewFieldsSceneRect(update)));
    d.saveScreenshot(u"rename_sheet_600"_s);
}
