/*
 * Tests the rules behind the shared page elements: which asset paths resolve, which picture an
 * empty state shows, when the swipe hint is due and how the debouncer delays actions. The hint
 * keeps its state in the preference store, which the fixture reloads around each test together
 * with the asset root. The debouncer tests need a running event loop and measure real time, so
 * they spin the loop and consult clocks.
 */
#include "app/app_localization/asset_bundle.h"
#include "app/app_util/debouncer.h"
#include "app/core_widgets/main/page_elements.h"
#include "app/core_widgets/show_case/swipe_demo_controller.h"
#include "app/local_data/preference_store.h"

#include "tests/support/test_support.h"


#include <QElapsedTimer>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

namespace page_elements_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::widgets;
using orvane::local_data::PreferenceStore;

namespace {

const QString kPageElementsAssets = (orvane::test::sourceDir() + QStringLiteral("/assets"));

class PageElementsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AssetBundle::setRoot(kPageElementsAssets);
        PreferenceStore::reload();
    }
    // Asset root and store are shared by the process, so what a test changed is undone here for
    // the suites that follow.
    void TearDown() override
    {
        AssetBundle::setRoot(kPageElementsAssets);
        PreferenceStore::reload();
    }
};

} // namespace

TEST_F(PageElementsTest, AssetUrlStaysInsideTheAssetFolder)
{
    // The leading "assets/" is optional. Parent steps, absolute paths and backslashes are refused,
    // as are missing files and empty text, and each refusal is an empty URL.
    struct Case {
        QString path;
        bool found;
    } cases[] = {
        {u"assets/icons/svg/addSVG.svg"_s, true},
        {u"icons/svg/addSVG.svg"_s, true},
        {u"assets/icons/svg/missing.svg"_s, false},
        {u"no image"_s, false},
        {u""_s, false},
        {u"assets/../CMakeLists.txt"_s, false},
        {u"assets/icons/../../CMakeLists.txt"_s, false},
        {u"/etc/passwd"_s, false},
        {u"assets/icons\\svg\\addSVG.svg"_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QUrl url = PageElements::assetUrl(c.path);
        EXPECT_EQ(!url.isEmpty(), c.found);
        if (c.found) {
            // Both accepted rows name the same file, so one expected path serves them; a new
            // accepted row for another file needs its own.
            EXPECT_EQ(url.toLocalFile(), kPageElementsAssets + u"/icons/svg/addSVG.svg"_s);
        }
    }
}

TEST_F(PageElementsTest, EmptyStatePicturePrefersTheImage)
{
    using Kind = PageElements::Picture::Kind;
    // An image wins over a vector when both are given, and the kind sets the side: 150 for an
    // image, 200 for a vector. With neither, the result is a vector with the path "no image",
    // which assetUrl resolves to an empty URL.
    struct Case {
        const char *name;
        QString image, vector;
        Kind kind;
        QString path;
        double side;
    } cases[] = {
        {"both", u"assets/a.png"_s, u"assets/icons/svg/addSVG.svg"_s, Kind::Image, u"assets/a.png"_s, 150},
        {"image only", u"assets/a.png"_s, u""_s, Kind::Image, u"assets/a.png"_s, 150},
        {"vector only", u""_s, u"assets/icons/svg/addSVG.svg"_s, Kind::Vector, u"assets/icons/svg/addSVG.svg"_s, 200},
        {"neither", u""_s, u""_s, Kind::Vector, u"no image"_s, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = PageElements::emptyStatePicture(c.image, c.vector, 800);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.path, c.path);
        EXPECT_DOUBLE_EQ(p.width, c.side);
        EXPECT_DOUBLE_EQ(p.height, c.side);
    }
}

TEST_F(PageElementsTest, SwipeHintIsDueOncePerInstallation)
{
    const QString key = SwipeDemoController::kDefaultKey;
    {
        SwipeDemoController first;
        EXPECT_TRUE(first.checkFirstRun()) << "a missing flag counts as due";
        first.markShown();
        EXPECT_FALSE(first.hintDue());
    }
    // The stored flag tells whether the hint is still due, so showing it is recorded as false, not
    // true.
    EXPECT_EQ(PreferenceStore::instance().boolValue(key), false);
    PreferenceStore::reload(); // as after a restart
    SwipeDemoController second;
    EXPECT_FALSE(second.checkFirstRun());
    EXPECT_FALSE(second.hintDue());

    // A flag stored as another kind is unreadable: the hint runs and stores it afresh.
    PreferenceStore::instance().setText(key, u"false"_s);
    // The text "false" is not the boolean false. It is treated like a missing flag, so the hint is
    // due until markShown stores a proper value.
    SwipeDemoController third;
    EXPECT_TRUE(third.checkFirstRun());
    third.markShown();
    EXPECT_EQ(PreferenceStore::instance().boolValue(key), false);
}

TEST_F(PageElementsTest, DebouncerRunsOnlyTheLastActionAfterTheQuietPeriod)
{
    // A loaded machine can stall the loop past a period; the checks that
    // depend on the period not having passed yet read the clock first.
    constexpr int kPeriod = 200;
    Debouncer debouncer(kPeriod);
    QStringList ran;
    QElapsedTimer sinceA;
    sinceA.start();
    debouncer.run([&] { ran << u"a"_s; });
    // Each spin takes 120 of the 200 ms. After the second one about 240 ms have passed since the
    // first action and 120 since the second, so an action still tied to the first period would
    // have run by then.
    test::spin(kPeriod * 3 / 5);
    QElapsedTimer sinceB;
    sinceB.start();
    const bool bInTime = ran.isEmpty() && sinceA.elapsed() < kPeriod;
    debouncer.run([&] { ran << u"b"_s; });
    EXPECT_TRUE(debouncer.isPending());
    test::spin(kPeriod * 3 / 5);
    // By now the first action's period is over; the second's is not.
    if (bInTime && sinceB.elapsed() < kPeriod) {
        EXPECT_TRUE(ran.isEmpty()) << "the quiet period restarts with every run";
    }
    ASSERT_TRUE(test::waitUntil([&] { return ran.contains(u"b"_s); }));
    // The bound is 180 of the 200 ms, which leaves room for a timer that fires slightly early.
    EXPECT_GE(sinceB.elapsed(), kPeriod * 9 / 10) << "nothing runs before the quiet period";
    test::spin(kPeriod + 50);
    // If the machine stalled, the first action may rightly have run before the second replaced it,
    // so the exact list is checked only when the second came in time.
    if (bInTime) {
        EXPECT_EQ(ran, QStringList{u"b"_s});
    }
    // Brings both outcomes to the same one-entry list, because the checks below compare and count
    // from it.
    ran = QStringList{u"b"_s};

    debouncer.run([&] { ran << u"c"_s; });
    debouncer.cancel();
    test::spin(kPeriod + 50);
    EXPECT_EQ(ran, QStringList{u"b"_s}) << "a cancelled action never runs";

    // An action that runs the debouncer again is kept for the next period.
    std::function<void()> again = [&] {
        // The list starts with one entry. The first run makes it two and asks for another, the
        // second makes it three and stops.
        ran << u"d"_s;
        if (ran.size() < 3)
            debouncer.run(again);
    };
    debouncer.run(again);
    ASSERT_TRUE(test::waitUntil([&] { return ran.size() == 3; }));
    // The request made inside the action must survive the end of that action, and after the last
    // run nothing may be left waiting.
    EXPECT_FALSE(debouncer.isPending());
}

TEST_F(PageElementsTest, DebouncerGoneRunsNothing)
{
    bool ran = false;
    {
        // The debouncer is destroyed with its action still waiting. The 50 ms spin goes well past
        // the 10 ms period, and the flag outlives the debouncer, so a late run would be seen.
        Debouncer debouncer(10);
        debouncer.run([&] { ran = true; });
    }
    test::spin(50);
    EXPECT_FALSE(ran);
}

} // namespace page_elements_test
