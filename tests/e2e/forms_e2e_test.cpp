// The transition and edit pages on the Data Center demo site, reached as a
// person reaches them from an issue card: the status chip's transition picker
// opens the transition page for a transition with a screen, and the card
// menu's "Edit" opens the edit page with the quick-edit form's tabs. Both are
// sent and close themselves. On the edit page's second tab the labels editor
// keeps the issue's label, takes one the site suggests and a new one typed in.

#include "app/core_widgets/attachment_bottom_sheet/file_picker.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/form_steps.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/issue_steps.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

// Hands the attachment sheet the files a journey chose.
class ChosenFiles : public FilePicker
{
public:
    QStringList next;
    QCoro::Task<std::optional<QStringList>> pickFiles() override { co_return next; }
};

class FormsE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        // DEMO-3 with the schema the forms read its values by (asked for with
        // expand=schema), and one label.
        QList<fake::Route> routes = dataCenter.routes();
        for (const auto &r : std::as_const(routes)) {
            if (r.method != u"GET"_s || r.path != u"/rest/api/2/issue/DEMO-3"_s)
                continue;
            QJsonObject issue = QJsonDocument::fromJson(r.body).object();
            issue.insert(u"schema"_s, QJsonObject{
                {u"summary"_s, QJsonObject{{u"type"_s, u"string"_s}, {u"system"_s, u"summary"_s}}},
                {u"priority"_s, QJsonObject{{u"type"_s, u"priority"_s}, {u"system"_s, u"priority"_s}}},
                {u"description"_s, QJsonObject{{u"type"_s, u"string"_s}, {u"system"_s, u"description"_s}}},
                {u"labels"_s, QJsonObject{{u"type"_s, u"array"_s}, {u"items"_s, u"string"_s}, {u"system"_s, u"labels"_s}}}});
            QJsonObject fields = issue.value(u"fields"_s).toObject();
            fields.insert(u"labels"_s, QJsonArray{u"ui"_s});
            issue.insert(u"fields"_s, fields);
            fake::Route withSchema = r;
            withSchema.body = QJsonDocument(issue).toJson(QJsonDocument::Compact);
            withSchema.bodyFile.clear();
            routes.prepend(withSchema);
            break;
        }
        // The board's routes answer DEMO-3's transitions as well; these forms
        // need the list with the transition that has a screen.
        for (const auto &r : dataCenter.routes()) {
            if (r.method == u"GET"_s && r.path == u"/rest/api/2/issue/10102/transitions"_s
                && r.body.contains("\"Resolve\"")) {
                routes.prepend(r);
                break;
            }
        }
        dataCenter.jira().setRoutes(routes);
        formRoutes = routes;
    }

    // The edit form of DEMO-3 with its description on the first tab.
    void putTheDescriptionOnTheEditForm()
    {
        QList<fake::Route> routes = formRoutes;
        QList<fake::Route> changed;
        for (const auto &r : std::as_const(formRoutes)) {
            if (r.method != u"GET"_s)
                continue;
            QJsonObject body = QJsonDocument::fromJson(r.body).object();
            if (r.path == u"/rest/api/2/issue/DEMO-3/editmeta"_s) {
                QJsonObject fields = body.value(u"fields"_s).toObject();
                fields.insert(u"description"_s, QJsonObject{
                    {u"required"_s, false}, {u"name"_s, u"Description"_s}, {u"key"_s, u"description"_s},
                    {u"schema"_s, QJsonObject{{u"type"_s, u"string"_s}, {u"system"_s, u"description"_s}}},
                    {u"operations"_s, QJsonArray{u"set"_s}}});
                body.insert(u"fields"_s, fields);
            } else if (r.path == u"/secure/QuickEditIssue!default.jspa"_s) {
                QJsonArray fields = body.value(u"fields"_s).toArray();
                fields.insert(1, QJsonObject{{u"id"_s, u"description"_s}, {u"label"_s, u"Description"_s},
                                             {u"required"_s, false}, {u"editHtml"_s, u""_s},
                                             {u"tab"_s, QJsonObject{{u"label"_s, u"Field Tab"_s}, {u"position"_s, 0}}}});
                body.insert(u"fields"_s, fields);
            } else {
                continue;
            }
            fake::Route edited = r;
            edited.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
            edited.bodyFile.clear();
            changed.append(edited);
        }
        ASSERT_EQ(changed.size(), 2);
        dataCenter.jira().setRoutes(changed + routes);
    }

    // The edit form of DEMO-3 with an attachment field on its first tab.
    void putAnAttachmentFieldOnTheEditForm(const QList<fake::Route> &before)
    {
        QList<fake::Route> changed;
        for (const auto &r : std::as_const(formRoutes)) {
            if (r.method != u"GET"_s)
                continue;
            QJsonObject body = QJsonDocument::fromJson(r.body).object();
            if (r.path == u"/rest/api/2/issue/DEMO-3/editmeta"_s) {
                QJsonObject fields = body.value(u"fields"_s).toObject();
                fields.insert(u"attachment"_s, QJsonObject{
                    {u"required"_s, false}, {u"name"_s, u"Attachment"_s}, {u"key"_s, u"attachment"_s},
                    {u"schema"_s, QJsonObject{{u"type"_s, u"array"_s}, {u"items"_s, u"attachment"_s}, {u"system"_s, u"attachment"_s}}},
                    {u"operations"_s, QJsonArray{}}});
                body.insert(u"fields"_s, fields);
            } else if (r.path == u"/secure/QuickEditIssue!default.jspa"_s) {
                QJsonArray fields = body.value(u"fields"_s).toArray();
                fields.insert(1, QJsonObject{{u"id"_s, u"attachment"_s}, {u"label"_s, u"Attachment"_s},
                                             {u"required"_s, false}, {u"editHtml"_s, u""_s},
                                             {u"tab"_s, QJsonObject{{u"label"_s, u"Field Tab"_s}, {u"position"_s, 0}}}});
                body.insert(u"fields"_s, fields);
            } else {
                continue;
            }
            fake::Route edited = r;
            edited.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
            edited.bodyFile.clear();
            changed.append(edited);
        }
        ASSERT_EQ(changed.size(), 2);
        dataCenter.jira().setRoutes(before + changed + formRoutes);
    }

    E2eDriver &start()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), dataCenter.signedInAccount());
        app.start();
        app.view()->resize(1280, 800);
        E2eDriver &d = app.driver();
        d.waitFor(u"issueCard_DEMO-3"_s, 20000);
        return d;
    }
    // A click on an item that shares its objectName with the other cards' (a
    // card's status chip), at its centre once it has kept its place a few frames.
    void clickItem(QQuickItem *item)
    {
        ASSERT_TRUE(item);
        const QPointer<QQuickItem> target(item);
        QPointF last(-1e9, -1e9);
        int still = 0;
        ASSERT_TRUE(app.driver().waitUntil([&] {
            if (!target)
                return false;
            const QPointF at = target->mapToScene(QPointF(0, 0));
            still = at == last ? still + 1 : 0;
            last = at;
            return still >= 5;
        }, 5000));
        const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseMove(app.view(), at);
        QTest::mouseClick(app.view(), Qt::LeftButton, {}, at);
    }
    // What DEMO-3's card on the home list shows.
    QString cardSummary(E2eDriver &d) const
    {
        QQuickItem *card = d.find(u"issueCard_DEMO-3"_s);
        QQuickItem *summary = card ? test::descendant(card, u"issueSummary"_s) : nullptr;
        return summary ? summary->property("text").toString() : QString();
    }
    QString cardStatus(E2eDriver &d) const
    {
        QQuickItem *card = d.find(u"issueCard_DEMO-3"_s);
        return card ? card->property("statusName").toString() : QString();
    }
    // DEMO-3's fields as the site holds them now.
    QJsonObject siteFields() const
    {
        return dataCenter.read(u"/rest/api/2/issue/DEMO-3"_s).object().value(u"fields"_s).toObject();
    }
    QList<QJsonObject> sent(const QString &method, const QString &path) const
    {
        return sentBodies(dataCenter, method, path);
    }
    // Opens the edit page of an issue (DEMO-3) from its card's menu and waits for its form.
    void openEdit(E2eDriver &d, const QString &key = u"DEMO-3"_s)
    {
        QQuickItem *more = d.waitFor(u"issueCardMore_"_s + key);
        clickItem(more);
        d.waitFor(u"actionMenuEntry0"_s);
        QString edit;
        d.waitUntil([&] {
            for (int i = 0; i < 30 && edit.isEmpty(); ++i)
                if (d.find(u"actionMenuTitle%1"_s.arg(i)) && d.text(u"actionMenuTitle%1"_s.arg(i)) == u"Edit"_s)
                    edit = u"actionMenuEntry%1"_s.arg(i);
            return !edit.isEmpty();
        }, 5000);
        ASSERT_FALSE(edit.isEmpty());
        d.click(edit);
        d.waitFor(u"editScreen"_s, 15000);
        ASSERT_TRUE(d.waitUntil([&] { return d.find(u"editFormBar"_s) != nullptr; }, 20000));
    }

    QList<fake::Route> formRoutes;
    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(FormsE2eTest, theTransitionPickerOpensTheTransitionPageWhichPerformsIt)
{
    E2eDriver &d = start();
    QQuickItem *card = d.find(u"issueCard_DEMO-3"_s);
    ASSERT_TRUE(card);
    clickItem(card->findChild<QQuickItem *>(u"issueStatusChipTap"_s));
    d.waitFor(u"transitionSheet"_s, 15000);
    d.waitForScreen(u"transitionRowButton1"_s, 15000);
    d.click(u"transitionRowButton1"_s); // "Resolve": a transition with a screen

    d.waitFor(u"transitionScreen"_s, 15000);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"transitionApplyButton"_s) != nullptr; }, 20000));
    EXPECT_EQ(d.text(u"transitionApplyButton"_s), u"Resolve"_s);
    d.waitForScreen(u"transitionScreen"_s);

    dataCenter.jira().clearRequests();
    d.click(u"transitionApplyButton"_s);
    ASSERT_TRUE(d.waitGone(u"transitionScreen"_s, 20000));
    const auto posts = sent(u"POST"_s, u"/rest/api/2/issue/DEMO-3/transitions"_s);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().value(u"transition"_s).toObject().value(u"id"_s).toString(), u"51"_s);
    EXPECT_EQ(posts.first().value(u"fields"_s).toObject().value(u"summary"_s).toString(),
              u"Show the active sprint on the board"_s);
    // The site holds the transition's target, and the card shows it.
    EXPECT_EQ(siteFields().value(u"status"_s).toObject().value(u"name"_s).toString(), u"Done"_s);
    EXPECT_TRUE(d.waitUntil([&] { return cardStatus(d) == u"Done"_s; }, 15000)) << cardStatus(d).toStdString();
    d.saveScreenshot(u"after_transition"_s);
}

TEST_F(FormsE2eTest, theCardMenusEditOpensTheTabbedEditPageWhichSaves)
{
    E2eDriver &d = start();
    openEdit(d);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(d.find(u"editFormBar"_s)->height(), 100); // two tabs
    EXPECT_EQ(d.text(u"appBarTitle"_s), u"Edit DEMO-3"_s);
    d.waitForScreen(u"editScreen"_s);
    d.click(u"appBarTab_1"_s);
    d.waitForScreen(u"multiBoxSelect_labels"_s, 10000);

    dataCenter.jira().clearRequests();
    d.click(u"editSaveButton"_s);
    ASSERT_TRUE(d.waitGone(u"editScreen"_s, 20000));
    const auto puts = sent(u"PUT"_s, u"/rest/api/2/issue/DEMO-3"_s);
    ASSERT_EQ(puts.size(), 1);
    const QJsonObject fields = puts.first().value(u"fields"_s).toObject();
    EXPECT_EQ(fields.value(u"summary"_s).toString(), u"Show the active sprint on the board"_s);
    EXPECT_FALSE(fields.contains(u"priority"_s)); // untouched choices stay out
    EXPECT_FALSE(fields.contains(u"duedate"_s));  // nothing to prefill, not cleared
    // The labels editor shown on the second tab took the issue's label: it goes back unchanged.
    EXPECT_EQ(fields.value(u"labels"_s).toArray(), QJsonArray{u"ui"_s});
    const QJsonObject held = siteFields();
    EXPECT_EQ(held.value(u"labels"_s).toArray(), QJsonArray{u"ui"_s});
    EXPECT_EQ(held.value(u"summary"_s).toString(), u"Show the active sprint on the board"_s);
    EXPECT_EQ(cardSummary(d), u"Show the active sprint on the board"_s);
    d.saveScreenshot(u"after_edit"_s);
}

// Only the summary is changed: the description goes back as Jira gave it,
// not as the editor would write it anew (nor with line breaks added).
TEST_F(FormsE2eTest, anEditOfTheSummaryAloneSendsTheDescriptionAsItWas)
{
    putTheDescriptionOnTheEditForm();
    if (HasFatalFailure())
        return;
    E2eDriver &d = start();
    openEdit(d);
    if (HasFatalFailure())
        return;
    d.waitForScreen(u"editScreen"_s);
    d.waitFor(u"createTextFullScreen_description"_s, 15000);
    d.saveScreenshot(u"edit_with_description"_s);
    d.typeText(u"textInputField_summary"_s, u" now"_s);
    // Save runs any write-back the rich-text panel still has pending, so a
    // description it would rewrite is what goes.
    dataCenter.jira().clearRequests();
    d.click(u"editSaveButton"_s);
    ASSERT_TRUE(d.waitGone(u"editScreen"_s, 20000));
    const auto puts = sent(u"PUT"_s, u"/rest/api/2/issue/DEMO-3"_s);
    ASSERT_EQ(puts.size(), 1);
    const QJsonObject fields = puts.first().value(u"fields"_s).toObject();
    EXPECT_TRUE(fields.value(u"summary"_s).toString().contains(u"now"_s)) << fields.value(u"summary"_s).toString().toStdString();
    if (fields.contains(u"description"_s)) {
        EXPECT_EQ(fields.value(u"description"_s).toString(), u"The board lists the issues of the active sprint."_s);
    }
    const QJsonObject held = siteFields();
    EXPECT_EQ(held.value(u"summary"_s).toString(), u"Show the active sprint on the board now"_s);
    EXPECT_EQ(held.value(u"description"_s).toString(), u"The board lists the issues of the active sprint."_s);
    EXPECT_TRUE(d.waitUntil([&] { return cardSummary(d) == u"Show the active sprint on the board now"_s; }, 15000))
        << cardSummary(d).toStdString();
}

TEST_F(FormsE2eTest, theEditPagesLabelsKeepTheIssuesLabelAndAddASuggestedAndANewOne)
{
    E2eDriver &d = start();
    openEdit(d);
    if (HasFatalFailure())
        return;
    d.click(u"appBarTab_1"_s);
    d.waitFor(u"multiBoxSelect_labels"_s, 10000);
    d.click(u"multiBoxSelect_labels"_s);
    d.waitFor(u"multiSheetInput"_s, 15000);
    const QString suggested = multiSheetRowReading(d, u"backend"_s);
    ASSERT_FALSE(suggested.isEmpty()) << "the site's suggestions are listed";
    d.click(suggested);
    d.typeText(u"multiSheetInput"_s, u"  Floor-3 "_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"multiSheetAdd"_s) != nullptr; }, 15000));
    d.click(u"multiSheetAdd"_s);
    // The typed label joins the ticked ones.
    const QString added = multiSheetRowReading(d, u"Floor-3"_s);
    ASSERT_FALSE(added.isEmpty());
    ASSERT_TRUE(d.waitUntil([&] { return d.property(added, "ticked").toBool(); }, 5000));
    EXPECT_TRUE(d.property(multiSheetRowReading(d, u"backend"_s), "ticked").toBool());
    d.saveScreenshot(u"edit_labels_sheet"_s);
    d.click(u"multiSheetDone"_s);
    ASSERT_TRUE(d.waitGone(u"multiBoxSearchBottomSheet"_s));
    d.waitForScreen(u"multiBoxSelect_labels"_s);

    dataCenter.jira().clearRequests();
    d.click(u"editSaveButton"_s);
    ASSERT_TRUE(d.waitGone(u"editScreen"_s, 20000));
    const auto puts = sent(u"PUT"_s, u"/rest/api/2/issue/DEMO-3"_s);
    ASSERT_EQ(puts.size(), 1);
    const QJsonObject fields = puts.first().value(u"fields"_s).toObject();
    // Labels go as plain texts: the issue's own, the suggested one and the typed one, trimmed.
    QStringList labels;
    for (const auto &l : fields.value(u"labels"_s).toArray())
        labels << l.toString();
    labels.sort();
    EXPECT_EQ(labels, (QStringList{u"Floor-3"_s, u"backend"_s, u"ui"_s}))
        << QJsonDocument(fields).toJson().toStdString();
    QStringList held;
    for (const auto &l : siteFields().value(u"labels"_s).toArray())
        held << l.toString();
    held.sort();
    EXPECT_EQ(held, (QStringList{u"Floor-3"_s, u"backend"_s, u"ui"_s}));
}

// On the Cloud site ABC-1 is assigned to the signed-in user: the edit form's
// Assignee row shows her, as the issue page does, not the empty choice.
TEST_F(FormsE2eTest, theEditFormsAssigneeRowShowsTheIssuesAssignee)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), cloud.signedInAccount());
    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    d.waitFor(u"issueCard_ABC-1"_s, 20000);
    openEdit(d, u"ABC-1"_s);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(d.text(u"appBarTitle"_s), u"Edit ABC-1"_s);
    d.waitForScreen(u"selectField_assignee"_s, 15000);
    EXPECT_TRUE(d.waitUntil([&] { return d.shows(u"Mia Krystof"_s, u"selectField_assignee"_s); }, 10000));
    EXPECT_FALSE(d.shows(u"Select a Value"_s, u"selectField_assignee"_s));
    d.saveScreenshot(u"edit_form_assignee"_s);
}

// The issue page reached by tapping the card: its app bar's pencil opens the
// edit form on the loaded issue; Save sends it and the page loads the issue
// again, showing the new summary, as the card on the list does.
TEST_F(FormsE2eTest, theIssuePagesPencilOpensTheEditFormWhichSavesAndThePageReloads)
{
    E2eDriver &d = start();
    d.click(u"issueCardTap_DEMO-3"_s);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, u"DEMO-3"_s); }, 20000));
    d.waitForScreen(u"editButton"_s, 20000);
    d.click(u"editButton"_s);
    d.waitFor(u"editScreen"_s, 15000);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"editFormBar"_s) != nullptr; }, 20000));
    EXPECT_EQ(d.text(u"appBarTitle"_s), u"Edit DEMO-3"_s);
    d.waitForScreen(u"editScreen"_s);
    d.typeText(u"textInputField_summary"_s, u" today"_s);

    dataCenter.jira().clearRequests();
    d.click(u"editSaveButton"_s);
    ASSERT_TRUE(d.waitGone(u"editScreen"_s, 20000));
    const auto puts = sent(u"PUT"_s, u"/rest/api/2/issue/DEMO-3"_s);
    ASSERT_EQ(puts.size(), 1);
    const QString summary = u"Show the active sprint on the board today"_s;
    EXPECT_EQ(puts.first().value(u"fields"_s).toObject().value(u"summary"_s).toString(), summary);
    EXPECT_EQ(siteFields().value(u"summary"_s).toString(), summary);
    // The page read the issue again: its summary is the one saved.
    EXPECT_TRUE(d.waitUntil([&] { return d.shows(summary, u"detailsPage"_s); }, 20000));
    EXPECT_TRUE(d.waitUntil([&] { return cardSummary(d) == summary; }, 15000)) << cardSummary(d).toStdString();
    d.waitFor(u"editButton"_s, 20000);
    d.saveScreenshot(u"issue_page_after_edit"_s);
}

// The edit form asks before any way out drops typed text: untouched, Escape
// closes it at once; with the summary changed, Escape and the back arrow ask,
// "cancel" keeps the text and "ok" drops it without a request.
TEST_F(FormsE2eTest, theEditFormAsksBeforeEscapeOrBackDropsTheTypedText)
{
    E2eDriver &d = start();
    openEdit(d);
    if (HasFatalFailure())
        return;
    d.waitFor(u"textInputField_summary"_s);
    // Nothing changed yet, so Escape closes the form without asking.
    bool asked = false;
    d.pressKey(Qt::Key_Escape);
    ASSERT_TRUE(d.waitUntil([&] {
        asked = asked || d.find(u"editDiscardDialog"_s);
        return !d.find(u"editScreen"_s);
    }, 5000));
    EXPECT_FALSE(asked) << "nothing changed yet, so a way out does not ask";

    openEdit(d);
    if (HasFatalFailure())
        return;
    QQuickItem *input = test::descendant(d.waitFor(u"textInputField_summary"_s), u"textInput"_s);
    ASSERT_TRUE(input);
    d.typeText(u"textInputField_summary"_s, u" soon"_s);
    const QString typed = input->property("text").toString();
    EXPECT_TRUE(typed.contains(u" soon"_s)) << typed.toStdString();

    for (const bool escape : {true, false}) {
        if (escape)
            d.pressKey(Qt::Key_Escape);
        else
            d.click(u"editBackButton"_s);
        d.waitForScreen(u"editDiscardDialog"_s, 5000);
        d.click(u"editDiscardCancel"_s);
        ASSERT_TRUE(d.waitGone(u"editDiscardDialog"_s, 5000));
        ASSERT_TRUE(d.find(u"editScreen"_s));
        EXPECT_EQ(input->property("text").toString(), typed);
    }

    dataCenter.jira().clearRequests();
    d.pressKey(Qt::Key_Escape);
    d.waitFor(u"editDiscardDialog"_s, 5000);
    d.click(u"editDiscardOk"_s);
    ASSERT_TRUE(d.waitGone(u"editScreen"_s, 5000));
    // A save would have gone before the issue page's read that the card's tap
    // sends now: once that is answered, no edit went and the site holds the
    // summary as it was.
    d.click(u"issueCardTap_DEMO-3"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.shows(u"Show the active sprint on the board"_s, u"detailsPage"_s); },
                            20000));
    EXPECT_TRUE(sent(u"PUT"_s, u"/rest/api/2/issue/DEMO-3"_s).isEmpty());
    EXPECT_EQ(siteFields().value(u"summary"_s).toString(), u"Show the active sprint on the board"_s);
    EXPECT_EQ(cardSummary(d), u"Show the active sprint on the board"_s);
}

// A save whose file the site refuses: the fields were saved, so the page
// closes, and an alert that stays names the file and the site's reason; no
// "updated successfully" is told. The file went once, and the site holds none.
TEST_F(FormsE2eTest, anEditWhoseFileTheSiteRefusesClosesAndNamesTheFileAndItsReason)
{
    ChosenFiles picker;
    FilePicker::install(&picker);
    struct Uninstall {
        ~Uninstall() { FilePicker::install(nullptr); }
    } uninstall;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"report.txt"_s);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("weekly report");
    }
    const auto refused = fake::Route::json(u"POST"_s, u"/rest/api/2/issue/DEMO-3/attachments"_s, 403,
                                           R"({"errorMessages":["You may not attach files to DEMO-3"],"errors":{}})");
    putAnAttachmentFieldOnTheEditForm({refused});
    if (HasFatalFailure())
        return;
    E2eDriver &d = start();
    openEdit(d);
    if (HasFatalFailure())
        return;
    d.waitFor(u"attachmentField_attachment"_s, 20000);
    picker.next = {path};
    d.click(u"attachmentFieldAddBox"_s);
    d.waitFor(u"attachmentSheet"_s);
    d.click(u"attachmentBrowse"_s);
    d.waitFor(u"attachmentTile0"_s);
    d.click(u"attachmentUpload"_s);
    d.waitGone(u"attachmentSheet"_s);
    d.waitFor(u"attachmentFieldTile0"_s);

    const auto heldBefore = siteFields().value(u"attachment"_s).toArray().size();
    dataCenter.jira().clearRequests();
    d.click(u"editSaveButton"_s);
    ASSERT_TRUE(d.waitGone(u"editScreen"_s, 20000));
    ASSERT_NE(d.waitFor(u"alertDialog"_s, 20000), nullptr);
    EXPECT_EQ(d.text(u"dialogTitle"_s), u"Issue DEMO-3 was updated, but not all of it was stored"_s);
    EXPECT_EQ(d.text(u"dialogMessage"_s), u"report.txt: You may not attach files to DEMO-3"_s);
    EXPECT_FALSE(d.shows(u"Issue DEMO-3 updated successfully"_s));
    EXPECT_EQ(sent(u"PUT"_s, u"/rest/api/2/issue/DEMO-3"_s).size(), 1);
    int uploads = 0;
    for (const auto &r : dataCenter.jira().requests())
        if (r.method == u"POST"_s && r.path == u"/rest/api/2/issue/DEMO-3/attachments"_s)
            ++uploads;
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(siteFields().value(u"attachment"_s).toArray().size(), heldBefore);
    d.saveScreenshot(u"edit_file_refused"_s);
    // The words stay until the user closes them.
    d.click(u"dialogSubmit"_s);
    EXPECT_TRUE(d.waitGone(u"alertDialog"_s, 5000));
}
