// A status change that Data Center refuses for a field (a workflow that wants
// a comment to start work) opens the transition's form: Jira's text stands
// under the field it names, told by the field's label and never by its id,
// with a toast that only counts it; it goes once the field changes, what was
// typed stays through a second refusal, and once the site takes it the
// transition goes through: the site holds the new status and the comment.

#include "app/network/app_service/api_service.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/item_search.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace transition_refusal {

const QString kKey = u"DEMO-2"_s;
const QString kTransitions = u"/rest/api/2/issue/DEMO-2/transitions"_s;
const QString kFieldText = u"A comment is required to start work."_s;

class TransitionRefusalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    void refuseForTheComment()
    {
        site.addFailures({fake::Route::json(u"POST"_s, kTransitions, 400,
                                            R"({"errorMessages":[],"errors":{"comment":"A comment is required to start work."}})")});
    }
    int posts() const
    {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == u"POST"_s && r.path == kTransitions;
        return n;
    }
    QString siteStatus() const
    {
        return site.read(u"/rest/api/2/issue/DEMO-2?fields=status"_s).object()[u"fields"_s][u"status"_s][u"name"_s].toString();
    }
    // The text under the comment's row; empty while none shows.
    QString fieldError(E2eDriver &d) const
    {
        QQuickItem *line = d.find(u"fieldError_comment"_s);
        return line && line->isVisible() ? line->property("text").toString() : QString();
    }
    // Clicks into the comment's rich-text editor and types with key events.
    void typeComment(E2eDriver &d, const QString &text)
    {
        QQuickItem *edit = nullptr;
        ASSERT_TRUE(d.waitUntil([&] { return (edit = orvane::test::descendant(d.find(u"transitionScreen"_s), u"quillTextEdit"_s)) != nullptr; },
                                20000));
        const QPoint at = edit->mapToScene(QPointF(edit->width() / 2, edit->height() / 2)).toPoint();
        QTest::mouseClick(app.view(), Qt::LeftButton, {}, at);
        if (!d.waitUntil([&] { return edit->hasActiveFocus(); }, 2000))
            d.tabUntil(u"quillTextEdit"_s);
        ASSERT_TRUE(d.waitUntil([&] { return edit->hasActiveFocus(); }, 5000)) << "the editor takes the focus";
        for (const QChar c : text)
            QTest::keyClick(app.view(), char(c.unicode()));
        ASSERT_TRUE(d.waitUntil([&] { return edit->property("text").toString().contains(text); }, 5000));
    }
    QString typedComment(E2eDriver &d) const
    {
        QQuickItem *edit = orvane::test::descendant(d.find(u"transitionScreen"_s), u"quillTextEdit"_s);
        return edit ? edit->property("text").toString() : QString();
    }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace transition_refusal

using namespace transition_refusal;

TEST_F(TransitionRefusalTest, aFieldRefusalOpensTheFormWithTheTextAtItsFieldAndTheFixedFormGoesThrough)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1280, 820);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openIssueByTaps(d, kKey);
    d.waitFor(u"statusName"_s, 20000);
    ASSERT_EQ(d.text(u"statusName"_s), u"To Do"_s);

    // "In Progress" has no screen of its own; the site wants a comment with it.
    refuseForTheComment();
    d.click(u"statusChipTap"_s);
    int row = -1;
    ASSERT_TRUE(d.waitUntil([&] {
        for (int i = 0; i < 10; ++i)
            if (d.find(u"transitionStatus%1"_s.arg(i)) &&
                d.text(u"transitionStatus%1"_s.arg(i)).replace(QChar(0x00a0), u' ').compare(u"In Progress"_s, Qt::CaseInsensitive) == 0)
                row = i;
        return row >= 0;
    }, 15000));
    d.click(u"transitionRowButton%1"_s.arg(row));

    // The form, with Jira's text under the Comment row and a toast that counts it.
    d.waitFor(u"transitionScreen"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return !fieldError(d).isEmpty(); }, 20000)) << "the text stands at its field";
    EXPECT_EQ(fieldError(d), kFieldText) << "told alone under the field, not by its id";
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"toastMessage"_s) != nullptr; }, 10000));
    EXPECT_EQ(d.text(u"toastMessage"_s), u"1 field needs your attention."_s);
    EXPECT_EQ(d.find(u"alertDialog"_s), nullptr) << "no dialog over the form";
    QQuickItem *commentRow = d.find(u"fieldError_comment"_s)->parentItem();
    ASSERT_TRUE(commentRow);
    const QString rowName = commentRow->objectName();
    EXPECT_TRUE(rowName.startsWith(u"formRow_"_s)) << rowName.toStdString();
    EXPECT_TRUE(d.shows(u"Comment"_s, rowName) || d.shows(u"Comment *"_s, rowName)) << "the row carries the field's label";
    d.waitUntilStill();
    d.saveScreenshot(u"transition_refused_at_field"_s);
    EXPECT_TRUE(d.find(u"transitionCloseButton"_s)) << "the form shown over the panes offers its close button";
    EXPECT_EQ(posts(), 1);
    EXPECT_EQ(siteStatus(), u"To Do"_s);

    // Fixing the field takes the text away; a second refusal keeps the comment.
    const QString comment = u"Starting on the badges"_s;
    typeComment(d, comment);
    EXPECT_TRUE(d.waitUntil([&] { return fieldError(d).isEmpty(); }, 5000)) << "the text goes once the field changes";
    d.waitGone(u"toastMessage"_s, 15000);
    d.click(u"transitionApplyButton"_s);
    ASSERT_TRUE(d.waitUntil([&] { return posts() == 2 && !fieldError(d).isEmpty(); }, 20000));
    EXPECT_TRUE(typedComment(d).contains(comment)) << typedComment(d).toStdString();

    // The site takes it: the same button goes through.
    site.clearFailures();
    d.waitGone(u"toastMessage"_s, 15000);
    d.click(u"transitionApplyButton"_s);
    ASSERT_TRUE(d.waitGone(u"transitionScreen"_s, 20000));
    EXPECT_TRUE(d.waitUntil([&] { return siteStatus() == u"In Progress"_s; }, 20000)) << siteStatus().toStdString();
    EXPECT_TRUE(d.waitUntil([&] { return d.text(u"statusName"_s) == u"In Progress"_s; }, 10000))
        << d.text(u"statusName"_s).toStdString();
    bool held = false;
    for (const auto &c : site.read(u"/rest/api/2/issue/DEMO-2/comment"_s).object()[u"comments"_s].toArray())
        held = held || c.toObject()[u"body"_s].toString().contains(comment);
    EXPECT_TRUE(held) << "the site holds the comment sent with the transition";
}
