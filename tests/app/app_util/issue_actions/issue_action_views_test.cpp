// The action menus, the deletion dialog, the transition chooser and the
// attachment sheet on the navigator's view, against the fake Jira site.

#include "app/app_util/common_functions.h"
#include "app/app_util/issue_actions/single_issue_action.h"
#include "app/core_widgets/attachment_bottom_sheet/attachment_sheet_model.h"
#include "app/core_widgets/attachment_bottom_sheet/file_picker.h"
#include "tests/app/app_util/navigation/navigator_harness.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Takes the place of the file dialog and answers at once with whatever files holds when it is
// asked, so the list is filled before Browse is clicked. FilePicker::install gets the address of a
// local object, so the tests that install one end with install(nullptr) before it goes out of
// scope.
class ListPicker final : public FilePicker
{
public:
    QStringList files;
    QCoro::Task<std::optional<QStringList>> pickFiles() override { co_return files; }
};

class IssueActionViews : public FakeSiteTest
{
protected:
    // Counts requests in the fake site's log by exact method and path. The tests use it to prove
    // that a request was sent once, or not at all, which the visible result alone would not show.
    int count(const QString &method, const QString &path)
    {
        int n = 0;
        for (const auto &r : jira.requests())
            n += r.method == method && r.path == path;
        return n;
    }
};

// Gives an empty string while there is no toast, so it can be polled inside waitUntil.
QString toastText(const NavigatorHarness &h)
{
    QQuickItem *message = h.item(u"toastMessage"_s);
    return message ? message->property("text").toString() : QString();
}

// Menus are popups: they sit in the window's overlay, not under the root item.
QQuickItem *popupItem(const NavigatorHarness &h, const QString &name)
{
    return findVisibleItem(h.view->contentItem(), name);
}

// An item can exist and be hidden, so both are tested. A missing item counts as not shown, which
// lets the tests use this for buttons that must not be offered.
bool shown(const NavigatorHarness &h, const QString &name)
{
    QQuickItem *item = h.item(name);
    return item && item->isVisible();
}

// A file named `name` holding `bytes` in `dir`: its path, or none when it could not be written.
QString writePickedFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.path() + u'/' + name);
    // A short write counts as a failure too, so a test does not go on with a truncated file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    // The path is copied out first; f then closes on return, so the bytes are written before the
    // caller uses the file.
    return f.fileName();
}

// On the open attachment sheet: Browse (the picker's files become tiles), then Upload.
void browseAndUpload(const NavigatorHarness &h)
{
    // A fatal assertion leaves this helper but not the test that called it. Callers therefore wrap
    // the call in ASSERT_NO_FATAL_FAILURE, or they would go on with a sheet that has no tile.
    ASSERT_TRUE(h.waitForItem(u"attachmentBrowse"_s));
    h.click(h.item(u"attachmentBrowse"_s));
    // Upload is not offered until a file is chosen, so the first tile is awaited before the button
    // is looked up.
    ASSERT_TRUE(h.waitForItem(u"attachmentTile0"_s));
    h.click(h.item(u"attachmentUpload"_s));
}

} // namespace

TEST_F(IssueActionViews, cardMenuNearTheCornerStaysInTheWindowAndReturnsTheKey)
{
    NavigatorHarness h;
    // Starting the task opens the menu, and the task finishes once an entry is chosen. The point
    // lies 10 pixels from the right and bottom edges of the 1280 x 720 window, so a menu placed
    // down and to the right of it would run outside.
    Pending<std::optional<QVariantMap>> chosen(
        CommonFunctions::issueBottomSheetActions(QPointF(1270, 710), false, u"PROJ-7"_s));
    ASSERT_TRUE(waitUntil([&] { return popupItem(h, u"actionMenuEntry0"_s) != nullptr; }));
    // Lets the opened menu settle before its picture and positions are taken.
    spin(300);
    h.save(u"card_menu"_s);
    // A second entry further down is checked too, since the first could fit while the rows below
    // it do not.
    for (const QString &name : {u"actionMenuEntry0"_s, u"actionMenuEntry5"_s}) {
        const QRectF r = h.sceneRect(popupItem(h, name));
        EXPECT_TRUE(QRectF(0, 0, 1280, 720).contains(r)) << name.toStdString();
    }
    h.click(popupItem(h, u"actionMenuEntry0"_s));
    ASSERT_TRUE(waitUntil([&] { return chosen.done(); }));
    ASSERT_TRUE(chosen.value());
    // The menu hands back the entry's result map, whose "result" is the same key that the list
    // tests compare.
    EXPECT_EQ(chosen.value()->value(u"result"_s), QVariant(u"addFlag"_s));
}

TEST_F(IssueActionViews, deletionSendsOneDeleteAndAClickOutsideNone)
{
    jira.addRoute([] {
        auto r = fake::Route::json(u"DELETE"_s, u"/rest/api/2/issue/PROJ-1"_s, 204, QByteArray());
        // The delay keeps the request running while the second click on Yes arrives further down.
        r.delayMs = 400;
        return r;
    }());
    NavigatorHarness h;
    {
        // The inner block ends the declined dialog's task before the second dialog opens.
        Pending<std::optional<QVariantMap>> declined(CommonFunctions::deleteIssue(u"PROJ-1"_s));
        ASSERT_TRUE(h.waitForItem(u"deleteIssueYes"_s));
        // The point is near the window's corner, outside the dialog. Such a click must finish the
        // task without a value and without a request.
        h.clickAt(QPoint(5, 5));
        ASSERT_TRUE(waitUntil([&] { return declined.done(); }));
        EXPECT_FALSE(declined.value());
        EXPECT_EQ(count(u"DELETE"_s, u"/rest/api/2/issue/PROJ-1"_s), 0);
    }
    Pending<std::optional<QVariantMap>> deleted(CommonFunctions::deleteIssue(u"PROJ-1"_s));
    ASSERT_TRUE(h.waitForItem(u"deleteIssueYes"_s));
    h.save(u"delete_dialog"_s);
    h.click(h.item(u"deleteIssueYes"_s));
    // The second click comes while the first request is still waiting for its answer. It must not
    // send another DELETE, which the count of 1 at the end confirms.
    h.click(h.item(u"deleteIssueYes"_s));
    ASSERT_TRUE(waitUntil([&] { return deleted.done(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(deleted.value());
    // The result entry carries the whole response, so a caller can read the status code from it.
    const auto response = deleted.value()->value(u"result"_s).value<network::ApiResponse>();
    EXPECT_EQ(response.statusCode, 204);
    EXPECT_EQ(count(u"DELETE"_s, u"/rest/api/2/issue/PROJ-1"_s), 1);
}

TEST_F(IssueActionViews, directTransitionReturnsTheStatusAndAnEmptyListShowsTheToast)
{
    // The second status has the id "x10", which is not a number; its row must appear all the same.
    const QByteArray transitions = R"({"transitions": [
        {"id": "21", "name": "Start work", "to": {"name": "In Progress", "id": "3", "iconUrl": "http://x/ip.png",
         "statusCategory": {"id": 4, "key": "indeterminate", "colorName": "yellow", "name": "In Progress"}}},
        {"id": "31", "name": "Done", "to": {"name": "Done", "id": "x10",
         "statusCategory": {"id": 3, "key": "done", "colorName": "green", "name": "Done"}}}]})";
    // The list is read by the numeric issue id, while the change is posted under the issue key.
    // The routes differ accordingly, and a mix-up of the two would find no route here.
    jira.addRoute(fake::Route::json(u"GET"_s, u"/rest/api/2/issue/10001/transitions"_s, 200, transitions));
    jira.addRoute(fake::Route::json(u"POST"_s, u"/rest/api/2/issue/PROJ-1/transitions"_s, 204, QByteArray()));
    jira.addRoute(fake::Route::json(u"GET"_s, u"/rest/api/2/issue/10002/transitions"_s, 200, R"({"transitions": []})"));
    NavigatorHarness h;

    Pending<std::optional<QVariantMap>> moved(
        CommonFunctions::issueTransition(10001, u"PROJ-1"_s, [] {}, u"software"_s));
    // Row 1 is the second row, so waiting for it means both transitions are on screen.
    ASSERT_TRUE(h.waitForItem(u"transitionRow1"_s));
    // Spaces become no-break spaces in both labels. The status name is also put in capitals, while
    // the transition name keeps its case.
    EXPECT_EQ(h.item(u"transitionStatus0"_s)->property("text").toString(), u"IN\u00A0PROGRESS"_s);
    EXPECT_EQ(h.item(u"transitionName0"_s)->property("text").toString(), u"Start\u00A0work"_s);
    spin(200);
    h.save(u"transition_sheet"_s);
    h.click(h.item(u"transitionRowButton0"_s));
    ASSERT_TRUE(waitUntil([&] { return moved.done(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(moved.value());
    const QVariantMap status = *moved.value();
    // The "result" entry is the HTTP status of the POST. The other entries describe the status the
    // issue moved to, with its id turned from the string "3" into a number.
    EXPECT_EQ(status.value(u"result"_s).toInt(), 204);
    EXPECT_EQ(status.value(u"name"_s), QVariant(u"In Progress"_s));
    EXPECT_EQ(status.value(u"id"_s).toLongLong(), 3);
    EXPECT_EQ(status.value(u"iconUrl"_s), QVariant(u"http://x/ip.png"_s));
    const QVariantMap category = status.value(u"statusCategory"_s).toMap();
    EXPECT_EQ(category.value(u"id"_s).toLongLong(), 4);
    // The answer has no "self" for the category: the address is built from the site's own URL and
    // the category id 4.
    EXPECT_EQ(category.value(u"self"_s).toString(), jira.httpUrl() + u"/rest/api/2/statuscategory/4"_s);
    EXPECT_TRUE(h.waitForNoItem(u"loadingIndicator"_s));

    // With no transitions to choose from, the task ends by itself without a value, and the toast
    // gives the reason.
    Pending<std::optional<QVariantMap>> none(CommonFunctions::issueTransition(10002, u"PROJ-2"_s, [] {}, QString()));
    ASSERT_TRUE(waitUntil([&] { return none.done(); }, std::chrono::seconds(10)));
    EXPECT_FALSE(none.value());
    EXPECT_TRUE(waitUntil([&] { return toastText(h) == u"No transitions found."_s; }));
}

TEST_F(IssueActionViews, aFailedUploadIsRetriedAloneThenTheSheetCloses)
{
    jira.addRoute(fake::Route::json(u"POST"_s, u"/rest/api/2/issue/PROJ-1/attachments"_s, 200, "[]"));
    QTemporaryDir dir;
    QStringList paths;
    for (const char *name : {"a.txt", "b.pdf", "c.txt"}) {
        QFile f(dir.path() + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("content");
        paths.append(f.fileName());
    }
    ListPicker picker;
    picker.files = paths;
    FilePicker::install(&picker);
    NavigatorHarness h(QSize(1280, 800));
    int cardUpdates = 0;
    AttachmentSheetOptions options;
    // Counts the calls that tell the issue card to refresh. The lambda holds a reference to
    // cardUpdates, which is declared before the sheet and so outlives it.
    options.updateSingleIssueCard = [&] { ++cardUpdates; };
    Pending<QList<AttachmentWidget>> sheet(CommonFunctions::attachmentBottomSheet(u"PROJ-1"_s, options));
    ASSERT_TRUE(h.waitForItem(u"attachmentBrowse"_s));
    // With no file chosen there is nothing to upload: only Cancel is offered.
    QQuickItem *upload = h.item(u"attachmentUpload"_s);
    // The button may be missing or merely hidden; both mean that it is not offered.
    EXPECT_TRUE(!upload || !upload->isVisible());
    ASSERT_TRUE(h.item(u"attachmentCancel"_s));
    h.click(h.item(u"attachmentBrowse"_s));
    // Tile 2 is the third one, so all three files are in place before Upload is clicked.
    ASSERT_TRUE(h.waitForItem(u"attachmentTile2"_s));
    ASSERT_TRUE(h.waitForItem(u"attachmentUpload"_s));

    // The second file is gone when its turn comes, so its upload fails.
    QFile::rename(paths[1], paths[1] + u".away"_s);
    h.click(h.item(u"attachmentUpload"_s));
    ASSERT_TRUE(h.waitForItem(u"attachmentRetry"_s));
    EXPECT_TRUE(waitUntil([&] { return toastText(h).startsWith(u"2 / 3 "_s); }));
    // Two of three files were sent. The missing one fails before a request is made, and the file
    // after it is still tried.
    EXPECT_EQ(count(u"POST"_s, u"/rest/api/2/issue/PROJ-1/attachments"_s), 2);
    EXPECT_TRUE(h.item(u"attachmentFailed1"_s));
    spin(200);
    h.save(u"attachment_sheet_failed"_s);
    // The card is refreshed once for the whole run, not once per uploaded file, and a partial
    // success is enough to cause it.
    EXPECT_EQ(cardUpdates, 1);

    // The file must be back in place before Retry, which reads it from the same path.
    QFile::rename(paths[1] + u".away"_s, paths[1]);
    h.click(h.item(u"attachmentRetry"_s));
    ASSERT_TRUE(waitUntil([&] { return sheet.done(); }, std::chrono::seconds(10)));
    // Without returnAttachments the sheet uploads the files itself and hands back an empty list.
    EXPECT_TRUE(sheet.value().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return toastText(h).startsWith(u"3 / 3 "_s); }));
    // 2 + 1 = 3: the retry sends the failed file alone, while the toast counts the earlier two as
    // well and shows 3 / 3.
    EXPECT_EQ(count(u"POST"_s, u"/rest/api/2/issue/PROJ-1/attachments"_s), 3);
    EXPECT_TRUE(waitUntil([&] { return cardUpdates == 2; }));
    FilePicker::install(nullptr);
}

// Each refused file says why on its tile: the site's own text with the status
// named; a gateway's 413 says the file is larger than the site takes, and no
// Retry (nor Upload) is offered for it, since the same file is refused again.
TEST_F(IssueActionViews, eachRefusedUploadShowsItsReasonOnItsTileAndA413OffersNoRetry)
{
    // The answer is plain text, as a gateway in front of the site may send it, and not the JSON
    // error object the site itself uses.
    auto tooLarge = fake::Route::json(u"POST"_s, u"/rest/api/2/issue/PROJ-2/attachments"_s, 413, "Request Entity Too Large");
    tooLarge.headers = {{u"Content-Type"_s, u"text/plain"_s}};
    jira.addRoute(tooLarge);
    QTemporaryDir dir;
    // The size has no effect on the outcome, since the fake route answers 413 whatever it is sent.
    const QString big = writePickedFile(dir, u"big.pdf"_s, QByteArray(4096, 'b'));
    ASSERT_FALSE(big.isEmpty());
    ListPicker picker;
    picker.files = {big};
    FilePicker::install(&picker);
    NavigatorHarness h(QSize(1280, 800));

    Pending<QList<AttachmentWidget>> large(CommonFunctions::attachmentBottomSheet(u"PROJ-2"_s, {}));
    ASSERT_NO_FATAL_FAILURE(browseAndUpload(h));
    // Waits until the failure mark is visible and not just present, because the checks below are
    // about what the user sees.
    ASSERT_TRUE(waitUntil([&] { return shown(h, u"attachmentFailed0"_s); }, std::chrono::seconds(10)));
    EXPECT_TRUE(waitUntil([&] { return toastText(h).startsWith(u"0 / 1 "_s); }));
    EXPECT_EQ(h.item(u"attachmentFailureText0"_s)->property("text").toString(),
              u"The file is larger than the site takes (status 413)."_s);
    EXPECT_TRUE(shown(h, u"attachmentFailureText0"_s));
    EXPECT_FALSE(shown(h, u"attachmentRetry"_s)) << "the same file would be refused again";
    EXPECT_FALSE(shown(h, u"attachmentUpload"_s));
    EXPECT_TRUE(shown(h, u"attachmentCancel"_s));
    spin(200);
    h.save(u"attachment_sheet_too_large"_s);
    // Nothing is sent again for it.
    const int sent = count(u"POST"_s, u"/rest/api/2/issue/PROJ-2/attachments"_s);
    EXPECT_EQ(sent, 1);
    // The button is hidden, so retry is called on the model directly. This shows that the model
    // itself leaves a file refused with 413 alone, and that the rule does not rest on the hidden
    // button.
    QMetaObject::invokeMethod(h.item(u"attachmentSheet"_s)->property("model").value<AttachmentSheetModel *>(), "retry");
    // Gives an unwanted request time to reach the fake site before the count is compared.
    spin(300);
    EXPECT_EQ(count(u"POST"_s, u"/rest/api/2/issue/PROJ-2/attachments"_s), sent);
    h.click(h.item(u"attachmentCancel"_s));
    // The sheet is finished before the picker is taken out and the local objects are destroyed.
    ASSERT_TRUE(waitUntil([&] { return large.done(); }));
    FilePicker::install(nullptr);
}

TEST_F(IssueActionViews, aRefusedUploadThatMayPassLaterShowsTheSitesTextOnItsTileAndRetry)
{
    // A 500 with a JSON body: the text in errorMessages is shown as it stands, in contrast to the
    // 413 above, whose text is replaced by a sentence of the sheet's own.
    jira.addRoute(fake::Route::json(u"POST"_s, u"/rest/api/2/issue/PROJ-3/attachments"_s, 500,
                                    R"({"errorMessages": ["Attachment service down"], "errors": {}})"));
    QTemporaryDir dir;
    const QString notes = writePickedFile(dir, u"notes.txt"_s, "notes");
    ASSERT_FALSE(notes.isEmpty());
    ListPicker picker;
    picker.files = {notes};
    FilePicker::install(&picker);
    NavigatorHarness h(QSize(1280, 800));
    // A refusal that trying again may overcome: the site's text on the tile, and Retry.
    Pending<QList<AttachmentWidget>> refused(CommonFunctions::attachmentBottomSheet(u"PROJ-3"_s, {}));
    ASSERT_NO_FATAL_FAILURE(browseAndUpload(h));
    ASSERT_TRUE(waitUntil([&] { return shown(h, u"attachmentRetry"_s); }, std::chrono::seconds(10)));
    EXPECT_EQ(h.item(u"attachmentFailureText0"_s)->property("text").toString(), u"Attachment service down"_s);
    // Closes the sheet through the model, so that the task ends while the window and the picker
    // still exist.
    QMetaObject::invokeMethod(h.item(u"attachmentSheet"_s)->property("model").value<AttachmentSheetModel *>(), "cancel");
    ASSERT_TRUE(waitUntil([&] { return refused.done(); }));
    FilePicker::install(nullptr);
}

// A file sent in full whose answer does not come: after 3 s the sheet says it
// waits and offers Cancel; a click on it stops the wait, not the upload (sent
// once), and the issue's attachments, read back, hold the file: the sheet is
// done and says so.
TEST_F(IssueActionViews, anUploadThatWaitsForItsAnswerOffersCancelOnTheSheet)
{
    QTemporaryDir dir;
    const QString plan = writePickedFile(dir, u"plan.txt"_s, QByteArray(2048, 'p'));
    ASSERT_FALSE(plan.isEmpty());
    ListPicker picker;
    picker.files = {plan};
    FilePicker::install(&picker);
    NavigatorHarness h(QSize(1280, 800));
    auto slow = fake::Route::json(u"POST"_s, u"/rest/api/2/issue/PROJ-4/attachments"_s, 200, "[]");
    // Twice the 3 s after which the sheet says that it waits, so the notice and the click on
    // Cancel both fall before the answer.
    slow.delayMs = 6000;
    // At first the issue lists no attachment, so the file found by the later read cannot be taken
    // for one that was there before the upload.
    jira.setRoutes({slow, fake::Route::json(u"GET"_s, u"/rest/api/2/issue/PROJ-4"_s, 200, R"({"fields":{"attachment":[]}})")});
    Pending<QList<AttachmentWidget>> sheet(CommonFunctions::attachmentBottomSheet(u"PROJ-4"_s, {}));
    ASSERT_NO_FATAL_FAILURE(browseAndUpload(h));
    // One logged POST shows that the request has reached the site. The next check has to follow at
    // once, while the 3 s are still running.
    ASSERT_TRUE(waitUntil([&] { return count(u"POST"_s, u"/rest/api/2/issue/PROJ-4/attachments"_s) == 1; }));
    EXPECT_FALSE(shown(h, u"attachmentUploadWaiting"_s)) << "not before 3 s";
    // The site holds the file by now.
    jira.setRoutes({slow, fake::Route::json(u"GET"_s, u"/rest/api/2/issue/PROJ-4"_s, 200,
                                            R"({"fields":{"attachment":[{"id":"7","filename":"plan.txt"}]}})")});
    // The limit of 5 s lies between the notice at 3 s and the answer at 6 s, so Cancel must appear
    // while the upload is still unanswered.
    ASSERT_TRUE(waitUntil([&] { return shown(h, u"attachmentUploadWaitCancel"_s); }, std::chrono::seconds(5)));
    spin(100);
    h.save(u"attachment_sheet_waits"_s);
    h.click(h.item(u"attachmentUploadWaitCancel"_s));
    ASSERT_TRUE(waitUntil([&] { return sheet.done(); }, std::chrono::seconds(5)));
    // The start of the text shows that the file counts as uploaded, and the end shows that this
    // was learned from the issue and not from an answer to the upload.
    EXPECT_TRUE(waitUntil([&] {
        return toastText(h).startsWith(u"1 / 1 "_s) &&
               toastText(h).endsWith(u". The site did not answer, but it holds your attachment."_s);
    })) << toastText(h).toStdString();
    EXPECT_EQ(count(u"POST"_s, u"/rest/api/2/issue/PROJ-4/attachments"_s), 1) << "one press, one upload";
    FilePicker::install(nullptr);
}

TEST_F(IssueActionViews, handBackReturnsTheTilesInOrderAndCancelReturnsNone)
{
    QTemporaryDir dir;
    QStringList paths;
    for (const char *name : {"one.png", "two.txt"}) {
        QFile f(dir.path() + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        paths.append(f.fileName());
    }
    NavigatorHarness h;
    AttachmentSheetOptions options;
    // In this mode the sheet collects files for its caller and uploads nothing, so it is opened
    // with an empty issue key.
    options.returnAttachments = true;
    Pending<QList<AttachmentWidget>> handBack(CommonFunctions::attachmentBottomSheet(QString(), options));
    ASSERT_TRUE(h.waitForItem(u"attachmentDropArea"_s));
    // A drop of two files adds two tiles.
    auto *model = h.item(u"attachmentSheet"_s)->property("model").value<AttachmentSheetModel *>();
    ASSERT_TRUE(model);
    // No picker is installed here: the files come in as local URLs, the form in which a drop
    // delivers them.
    model->dropFiles({QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(paths[1])});
    ASSERT_TRUE(h.waitForItem(u"attachmentTile1"_s));
    // The same button finishes the sheet in this mode; the tiles come back in the order they were
    // dropped.
    h.click(h.item(u"attachmentUpload"_s));
    ASSERT_TRUE(waitUntil([&] { return handBack.done(); }));
    ASSERT_EQ(handBack.value().size(), 2);
    EXPECT_EQ(handBack.value()[0].name, u"one.png"_s);
    EXPECT_EQ(handBack.value()[1].name, u"two.txt"_s);
    // The request log is empty, which proves that handing the files back did not contact the site.
    EXPECT_TRUE(jira.requests().isEmpty());

    Pending<QList<AttachmentWidget>> cancelled(CommonFunctions::attachmentBottomSheet(QString(), options));
    ASSERT_TRUE(h.waitForItem(u"attachmentCancel"_s));
    h.click(h.item(u"attachmentCancel"_s));
    ASSERT_TRUE(waitUntil([&] { return cancelled.done(); }));
    // Cancel also completes the task, with an empty list in place of an error, so a caller sees no
    // difference from a sheet that holds no files.
    EXPECT_TRUE(cancelled.value().isEmpty());
}
