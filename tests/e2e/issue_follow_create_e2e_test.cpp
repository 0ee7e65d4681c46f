// A link made from the issue view shows in the links sections of both issues,
// and an issue created from the shell's create button joins the project's
// list that is open beside it, or on a narrow window the list the form is left
// for (its count and its card), without a refresh.
// Each journey ends on what the site holds, read back.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/layouts.h"
#include "tests/e2e/support/screen_facts.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace issue_follow_create_test {

// A left-button click at the centre of an item that has no name of its own.
static void clickAt(QQuickView *view, QQuickItem *item)
{
    ASSERT_NE(item, nullptr);
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
}

// The row of the open choice sheet that shows `text`, once one does.
static QString sheetRowShowing(E2eDriver &d, const QString &text, int ms)
{
    QString found;
    d.waitUntil([&] {
        for (int i = 0; i < 60 && found.isEmpty(); ++i) {
            const QString name = u"searchSheetRow_"_s + QString::number(i);
            if (orvane::test::showsTextPart(d.find(name), text))
                found = name;
        }
        return !found.isEmpty();
    }, ms);
    return found;
}

// Opens the choice sheet of `opener` and clicks its row showing `text`. A
// sheet opened before its choices arrived is closed and opened again.
static bool pickSheetRowShowing(E2eDriver &d, const QString &opener, const QString &text)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        d.click(opener);
        const QString row = sheetRowShowing(d, text, 5000);
        if (!row.isEmpty()) {
            d.scrollIntoView(row);
            d.click(row);
            return d.waitGone(u"baseSearchBottomSheet"_s, 10000);
        }
        d.pressKey(Qt::Key_Escape);
        d.waitGone(u"baseSearchBottomSheet"_s, 5000);
    }
    d.saveScreenshot(u"no_row_"_s + text);
    return false;
}

class IssueFollowCreateTest : public ::testing::TestWithParam<LayoutCase>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    bool cloud() const { return GetParam().shape == DemoShape::Cloud; }
    WindowLayout layout() const { return GetParam().layout; }
    bool narrow() const { return layout() == WindowLayout::Narrow; }
    QString api() const { return cloud() ? u"/rest/api/3/"_s : u"/rest/api/2/"_s; }
    QString project() const { return cloud() ? u"EX"_s : u"DEMO"_s; }
    QString key(int n) const { return project() + u'-' + QString::number(n); }

    E2eDriver &start()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        resizeFor(app.view(), layout());
        E2eDriver &d = app.driver();
        if (!narrow())
            d.waitFor(u"issueListAndIssueDetailsScreen"_s, 30000);
        d.waitFor(u"issueCard_"_s + key(1), 20000);
        EXPECT_TRUE(showIssueIn(d, layout(), key(1)));
        d.waitFor(u"sectionList"_s, 20000);
        return d;
    }
    // The issue by a tap on its card: beside the list, or on a narrow window from the list the issue page
    // leads back to.
    void showBeside(E2eDriver &d, const QString &issue)
    {
        d.waitUntilStill();
        showListIn(d, layout());
        ASSERT_TRUE(showIssueIn(d, layout(), issue));
        d.waitFor(u"editButton"_s, 20000);
    }
    // The keys the site's links of `issue` name.
    QStringList siteLinked(const QString &issue)
    {
        QStringList out;
        for (const QJsonValue &l : site.read(api() + u"issue/"_s + issue).object()[u"fields"_s][u"issuelinks"_s].toArray())
            for (const QString &side : {u"inwardIssue"_s, u"outwardIssue"_s})
                if (l[side].isObject())
                    out << l[side][u"key"_s].toString();
        return out;
    }
    std::string writes() const
    {
        std::string out;
        for (const auto &r : site.jira().requests())
            if (r.method != u"GET"_s)
                out += r.method.toStdString() + ' ' + r.path.toStdString() + ' ' + r.body.left(200).toStdString() + '\n';
        return out;
    }

    PictureOrigin pictures;
    DemoSite site{GetParam().shape, pictures};
    AppProfile profile;
    AppHarness app;
};

TEST_P(IssueFollowCreateTest, aLinkMadeInTheIssueViewShowsInTheLinksOfBothIssues)
{
    E2eDriver &d = start();
    const QString one = key(1);
    const QString other = key(2);
    ASSERT_FALSE(siteLinked(one).contains(other));

    tapIssueAction(d, u"Link"_s);
    d.waitFor(u"issueLinkScreen"_s, 15000);
    ASSERT_TRUE(d.waitUntil([&] { return d.property(u"issueLinkScreen"_s, "loaded").toBool(); }, 15000));
    d.click(u"linkTypeCard"_s);
    d.waitFor(u"linkTypeRow_0"_s, 5000);
    QString blocks;
    for (int i = 0; i < 20 && blocks.isEmpty(); ++i) {
        const QString row = u"linkTypeRow_%1"_s.arg(i);
        if (d.find(row) && orvane::test::showsTextPart(d.find(row), u"blocks"_s) && !orvane::test::showsTextPart(d.find(row), u"blocked"_s))
            blocks = row;
    }
    ASSERT_FALSE(blocks.isEmpty()) << "the link types offer \"blocks\"";
    d.click(blocks);
    ASSERT_TRUE(d.waitGone(u"issueLinkTypesBottomSheet"_s, 5000));
    d.click(u"pickedIssuesCard"_s);
    d.waitFor(u"issuePickerCheck_"_s + other, 15000);
    d.click(u"issuePickerCheck_"_s + other);
    ASSERT_TRUE(d.waitUntil([&] { return d.property(u"issuePickerCheck_"_s + other, "checked").toBool(); }));
    d.click(u"dialogClose"_s);
    d.waitGone(u"issuePickerBottomSheet"_s);
    d.waitFor(u"pickedIssue_"_s + other, 5000);
    d.click(u"issueLinkButton"_s);
    ASSERT_TRUE(d.waitGone(u"issueLinkScreen"_s, 20000)) << writes();
    ASSERT_TRUE(siteLinked(one).contains(other)) << writes();
    ASSERT_TRUE(siteLinked(other).contains(one));

    // The view the link was made from lists it, under the wording the site reads.
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"linkedIssueRow_"_s + other) != nullptr; }, 20000))
        << "the links section of " << one.toStdString() << " does not list " << other.toStdString();
    d.scrollIntoView(u"linkedIssueRow_"_s + other);
    QQuickItem *group = d.find(u"linkedIssueRow_"_s + other);
    while (group && !group->objectName().startsWith(u"linkGroup_"_s))
        group = group->parentItem();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(orvane::test::showsTextPart(group, u"blocks"_s));
    d.saveScreenshot(u"link_in_the_view"_s);

    // The other issue lists it too, the other way round.
    showBeside(d, other);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"linkedIssueRow_"_s + one) != nullptr; }, 20000))
        << "the links section of " << other.toStdString() << " does not list " << one.toStdString();
    d.scrollIntoView(u"linkedIssueRow_"_s + one);
    d.saveScreenshot(u"link_in_the_other_issue"_s);

    // The first issue moved on from its card in the list: the card draws the new status, and the links
    // section of the other issue (beside the list, or opened again from it on a narrow window) shows it.
    d.waitUntilStill();
    showListIn(d, layout());
    const auto siteStatus = [&](const QString &issue) {
        return site.read(u"/rest/api/2/issue/"_s + issue + u"?fields=status"_s).object()[u"fields"_s][u"status"_s][u"name"_s].toString();
    };
    const QString was = siteStatus(one);
    QQuickItem *chip = orvane::test::descendant(d.find(u"issueCard_"_s + one), u"issueStatusChipTap"_s);
    ASSERT_NE(chip, nullptr);
    clickAt(app.view(), chip);
    QString row;
    QString target;
    ASSERT_TRUE(d.waitUntil([&] {
        for (int i = 0; i < 10 && row.isEmpty(); ++i) {
            const QString name = u"transitionStatus%1"_s.arg(i);
            if (d.find(name) && d.text(name).replace(QChar(0x00a0), u' ').compare(was, Qt::CaseInsensitive) != 0) {
                row = u"transitionRowButton%1"_s.arg(i);
                target = d.text(name).replace(QChar(0x00a0), u' ');
            }
        }
        return !row.isEmpty();
    }, 15000)) << "no transition leads away from " << was.toStdString();
    d.click(row);
    ASSERT_TRUE(d.waitUntil([&] { return siteStatus(one).compare(target, Qt::CaseInsensitive) == 0; }, 15000)) << writes();
    const QString now = siteStatus(one);
    EXPECT_TRUE(d.waitUntil([&] { return shownCardStatus(d, one).replace(QChar(0x00a0), u' ') == now.toUpper(); }, 15000))
        << "the card of " << one.toStdString() << " draws " << shownCardStatus(d, one).toStdString();
    if (narrow()) {
        d.waitUntilStill();
        ASSERT_TRUE(showIssueIn(d, layout(), other));
    }
    EXPECT_TRUE(d.waitUntil([&] {
        QQuickItem *chipText = orvane::test::descendant(d.find(u"linkedIssueRow_"_s + one), u"statusChip"_s);
        return chipText && orvane::test::showsTextPart(chipText, now.toUpper());
    }, 20000)) << "the links section of " << other.toStdString() << " still shows " << one.toStdString() << " as "
               << was.toStdString();
    d.saveScreenshot(u"linked_issue_moved_on"_s);
}

TEST_P(IssueFollowCreateTest, aCreatedIssueJoinsTheProjectListBesideTheForm)
{
    E2eDriver &d = start();
    showListIn(d, layout());
    openProjectByTaps(d, project());
    d.waitFor(u"issueCard_"_s + key(1), 20000);
    // Cloud's search answers no total: its list shows no count, only the cards.
    const bool counted = !cloud();
    if (counted) {
        ASSERT_TRUE(d.waitUntil([&] {
            return d.find(u"issueListCounterText"_s) && d.text(u"issueListCounterText"_s) == u"3 of 3"_s;
        }, 20000)) << "the project list counts " << d.text(u"issueListCounterText"_s).toStdString();
    }

    const QString projectName = site.read(u"/rest/api/2/project/"_s + project()).object()[u"name"_s].toString();
    ASSERT_FALSE(projectName.isEmpty());
    // The rail's create button, or on a narrow window the bottom bar's.
    d.click(narrow() ? u"bottomBarCreate"_s : u"railCreate"_s);
    d.waitFor(u"createScreenHome"_s);
    d.waitFor(u"selectField_project"_s, 20000);
    ASSERT_TRUE(pickSheetRowShowing(d, u"selectField_project"_s, projectName));
    d.waitFor(u"selectField_issueType"_s);
    ASSERT_TRUE(pickSheetRowShowing(d, u"selectField_issueType"_s, u"Task"_s));
    d.waitFor(u"textInputField_summary"_s, 20000);
    d.waitGone(u"createStackLoader"_s);
    d.typeText(u"textInputField_summary"_s, u"Order new badges"_s);
    d.click(u"appBarCreate"_s);
    d.waitForScreen(u"createSuccessDialog"_s, 20000);
    const QString created =
        QRegularExpression(u"\\b"_s + project() + u"-\\d+"_s).match(d.text(u"createSuccessTitle"_s)).captured(0);
    ASSERT_FALSE(created.isEmpty()) << d.text(u"createSuccessTitle"_s).toStdString();
    EXPECT_EQ(site.read(api() + u"issue/"_s + created).object()[u"fields"_s][u"summary"_s].toString(),
              u"Order new badges"_s);
    d.click(u"createSuccessCreateAnother"_s);
    d.waitGone(u"createSuccessDialog"_s);
    if (narrow()) {
        // The form, a page of its own, starts afresh; Escape leaves it for the list without a question.
        d.waitUntilStill();
        d.pressKey(Qt::Key_Escape);
        ASSERT_TRUE(d.waitGone(u"createScreenHome"_s, 10000));
        EXPECT_FALSE(d.find(u"editDiscardDialog"_s));
    }

    // The list beside the form (the form still open for another issue), or on a narrow window the list
    // the form was left for.
    EXPECT_TRUE(d.waitUntil([&] { return d.find(u"issueCard_"_s + created) != nullptr; }, 20000))
        << "the project list shows no card for " << created.toStdString();
    const auto drawnSummary = [&] {
        QQuickItem *text = orvane::test::descendant(d.find(u"issueCard_"_s + created), u"issueSummary"_s);
        return text ? text->property("text").toString() : u"(no card)"_s;
    };
    EXPECT_TRUE(d.waitUntil([&] { return drawnSummary() == u"Order new badges"_s; }, 10000))
        << "the new card draws " << ::testing::PrintToString(drawnSummary());
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(d.find(u"issueCard_"_s + key(n)), nullptr) << "the list keeps " << key(n).toStdString();
    if (counted) {
        EXPECT_TRUE(d.waitUntil([&] { return d.text(u"issueListCounterText"_s) == u"4 of 4"_s; }, 15000))
            << "the project list counts " << d.text(u"issueListCounterText"_s).toStdString();
    }
    d.saveScreenshot(u"created_issue_in_the_list"_s);
}

// Both sites beside the list; the narrow window on one of them, to keep the run short.
INSTANTIATE_TEST_SUITE_P(Layouts, IssueFollowCreateTest,
                         ::testing::Values(LayoutCase{DemoShape::DataCenter, WindowLayout::TwoPanes},
                                           LayoutCase{DemoShape::Cloud, WindowLayout::TwoPanes},
                                           LayoutCase{DemoShape::DataCenter, WindowLayout::Narrow}),
                         layoutCaseName);

} // namespace issue_follow_create_test
