// An Assets object on the Cloud demo site, reached by taps from the home
// shell (the quick actions' Assets row, a schema, a type, an object): a file
// attached from the file dialog goes to the media store and onto the object,
// opens from there, and is deleted after the question; an edit that saves one
// attribute sends that attribute alone, and a refused edit keeps the form
// open with what was typed.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/item_search.h"

#include "app/app_util/attachment_download/attachment_download.h"
#include "app/core_widgets/attachment_bottom_sheet/file_picker.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/screens/asset_management/object_create_screen/bloc/object_create_bloc.h"
#include "app/screens/asset_management/object_details_screen/details_tab/bloc/object_details_bloc.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kWs = u"/gateway/api/jsm/assets/workspace/demo-ws-1/v1"_s;
const QString kToken = u"eyJhbGciOiJIUzI1NiJ9.e2e-media-secret"_s;

class ListPicker : public FilePicker
{
public:
    QStringList next;
    QCoro::Task<std::optional<QStringList>> pickFiles() override { co_return next; }
};

class AssetsAttachmentsEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        // The desktop flavour offers no Assets; the branded flavours do.
        app.setFlavor(u"vlm"_s);
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        FilePicker::install(&picker);
        FileOpener::setOpenerForTests([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
        serve({});
    }
    void TearDown() override
    {
        FilePicker::install(nullptr);
        FileOpener::setOpenerForTests({});
    }
    // The demo site with the object's media access on the site itself, its
    // attachments as given, and `front` ahead of everything.
    void serve(QList<fake::Route> front, const QByteArray &attachments = "[]")
    {
        const QByteArray credentials = R"({"clientId": "client-101", "mediaBaseUrl": ")" + cloud.url().toUtf8() +
                                       R"(/media", "mediaJwtToken": ")" + kToken.toUtf8() + R"(",
                                       "tokenLifespanInMinutes": 15})";
        front << fake::Route::json(u"GET"_s, kWs + u"/attachments/object/101/credentials"_s, 200, credentials)
              << fake::Route::json(u"GET"_s, kWs + u"/attachments/object/101"_s, 200, attachments);
        cloud.jira().setRoutes(front + cloud.routes());
    }
    QList<fake::RecordedRequest> requestsTo(const QString &method, const QString &path) const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : cloud.jira().requests())
            if (r.method == method && r.path == path)
                out << r;
        return out;
    }
    // The text the edit form's name row shows.
    static QString shownName(E2eDriver &d)
    {
        QQuickItem *input = test::descendant(d.find(u"objectCreateField_140_0"_s), u"textInput"_s);
        return input ? input->property("text").toString() : QString();
    }
    // Home shell → quick actions → Assets → IT Assets → Laptops → ITA-101.
    void openTheObject(E2eDriver &d)
    {
        d.waitForScreen(u"homeScreen"_s);
        d.waitFor(u"issueListTitleTap"_s, 20000);
        d.click(u"issueListTitleTap"_s);
        d.waitFor(u"quickActionsSheet"_s, 10000);
        d.waitFor(u"quickActionsPage_assets"_s, 10000);
        d.click(u"quickActionsPage_assets"_s);
        d.waitGone(u"quickActionsSheet"_s, 10000);
        d.waitFor(u"objectSchemaListScreen"_s, 20000);
        d.waitFor(u"objectSchemaRow_0"_s, 20000);
        d.click(u"objectSchemaRow_0"_s);
        d.waitFor(u"objecttypesListScreen"_s, 20000);
        d.waitFor(u"objecttypeRowTap_23"_s, 20000);
        d.click(u"objecttypeRowTap_23"_s);
        d.waitFor(u"objectsListScreen"_s, 20000);
        d.waitFor(u"objectWidget_ITA-101"_s, 20000);
        d.click(u"objectWidget_ITA-101"_s);
        d.waitFor(u"objectDetailsScreen"_s, 20000);
        d.waitFor(u"objectDetailsRows"_s, 20000);
    }
    static QJsonArray attributesOf(const fake::RecordedRequest &put)
    {
        return QJsonDocument::fromJson(put.body).object().value(u"attributes"_s).toArray();
    }

    PictureOrigin pictures;
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
    ListPicker picker;
    QStringList opened;
};

} // namespace

TEST_F(AssetsAttachmentsEditTest, attachAFileOpenItAndDeleteIt)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), cloud.signedInAccount());
    app.start();
    // Tall enough for the attachments section under the attributes and linked objects.
    app.view()->resize(QSize(1280, 1200));
    E2eDriver &d = app.driver();
    openTheObject(d);

    // No attachments yet: the section offers the file dialog.
    d.waitFor(u"objectAttachmentsAdd"_s, 20000);
    EXPECT_TRUE(d.find(u"objectAttachmentsEmpty"_s));

    // Attach a file from the file dialog: the media store takes it, the object lists it.
    // (A text file: the demo site records and serves bodies as text.)
    const QString picture = demoSiteFolder() + u"/images/notes.txt"_s;
    QFile pictureFile(picture);
    ASSERT_TRUE(pictureFile.open(QIODevice::ReadOnly));
    const QByteArray pictureBytes = pictureFile.readAll();
    const QByteArray listed = R"([{"id": "900", "objectId": "101", "mediaId": "m-900", "filename": "notes.txt",
        "contentType": "text/plain", "size": )" + QByteArray::number(pictureBytes.size()) +
                              R"(, "author": "Mia Krystof", "created": "2026-12-16T10:00:00.000Z"}])";
    auto stored = fake::Route::json(u"POST"_s, u"/media/file/binary"_s, 201, R"({"data": {"id": "m-900"}})");
    stored.queryMatch = {{u"name"_s, u"notes.txt"_s}};
    auto binary = fake::Route::json(u"GET"_s, u"/media/file/m-900/binary"_s, 200, pictureBytes);
    binary.headers = {{u"Content-Type"_s, u"text/plain"_s}};
    serve({stored, fake::Route::json(u"POST"_s, kWs + u"/attachments/object/101"_s, 200, "[]"), binary}, listed);
    picker.next = {picture};
    d.click(u"objectAttachmentsAdd"_s);
    ASSERT_TRUE(d.waitUntil([&] { return !requestsTo(u"POST"_s, kWs + u"/attachments/object/101"_s).isEmpty(); }, 20000))
        << [&] {
               QStringList paths;
               for (const auto &r : cloud.jira().requests())
                   paths << r.method + u' ' + r.path;
               return paths.join(u'\n').toStdString();
           }();
    d.waitFor(u"objectAttachment_900"_s, 20000);
    EXPECT_EQ(d.text(u"objectAttachmentName_900"_s), u"notes.txt"_s);
    const auto toStore = requestsTo(u"POST"_s, u"/media/file/binary"_s);
    ASSERT_EQ(toStore.size(), 1);
    EXPECT_EQ(toStore.first().body, pictureBytes);
    EXPECT_EQ(toStore.first().header(u"authorization"_s), u"Bearer "_s + kToken);
    EXPECT_EQ(toStore.first().header(u"x-client-id"_s), u"client-101"_s);
    const auto added = requestsTo(u"POST"_s, kWs + u"/attachments/object/101"_s);
    ASSERT_EQ(added.size(), 1);
    const QJsonObject entry =
        QJsonDocument::fromJson(added.first().body).object().value(u"attachments"_s).toArray().first().toObject();
    EXPECT_EQ(entry.value(u"mediaFileId"_s).toString(), u"m-900"_s);
    EXPECT_EQ(entry.value(u"filename"_s).toString(), u"notes.txt"_s);
    EXPECT_EQ(entry.value(u"contentType"_s).toString(), u"text/plain"_s);
    d.saveScreenshot(u"object_attachment_added"_s);

    // A tap opens it: fetched from the media store with the object's access.
    d.click(u"objectAttachmentOpen_900"_s);
    ASSERT_TRUE(d.waitUntil([&] { return opened.size() == 1; }, 15000));
    EXPECT_TRUE(opened.first().endsWith(u"/assets/900/notes.txt"_s)) << opened.first().toStdString();
    EXPECT_TRUE(opened.first().startsWith(QFileInfo(profile.root()).canonicalFilePath() + u'/'))
        << "the copy goes to the account's own folder: " << opened.first().toStdString();
    QFile fetched(opened.first());
    ASSERT_TRUE(fetched.open(QIODevice::ReadOnly));
    EXPECT_EQ(fetched.readAll(), pictureBytes);
    EXPECT_EQ(requestsTo(u"GET"_s, u"/media/file/m-900/binary"_s).first().header(u"authorization"_s),
              u"Bearer "_s + kToken);

    // The bin asks first; Delete removes it.
    serve({fake::Route::json(u"DELETE"_s, kWs + u"/attachments/900"_s, 204, "")});
    d.click(u"objectAttachmentDelete_900"_s);
    d.waitFor(u"dialogSubmit"_s, 10000);
    EXPECT_EQ(d.text(u"dialogSubmit"_s), u"Delete"_s);
    EXPECT_EQ(d.text(u"dialogCancel"_s), u"Cancel"_s);
    d.saveScreenshot(u"object_attachment_delete_question"_s);
    EXPECT_TRUE(requestsTo(u"DELETE"_s, kWs + u"/attachments/900"_s).isEmpty()) << "nothing before the answer";
    d.click(u"dialogSubmit"_s);
    ASSERT_TRUE(d.waitGone(u"objectAttachment_900"_s, 20000));
    EXPECT_EQ(requestsTo(u"DELETE"_s, kWs + u"/attachments/900"_s).size(), 1);
    d.waitFor(u"objectAttachmentsEmpty"_s, 10000);
    d.saveScreenshot(u"object_attachment_deleted"_s);
}

TEST_F(AssetsAttachmentsEditTest, anEditSendsOnlyTheChangedAttributeAndARefusalKeepsTheInput)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), cloud.signedInAccount());
    app.start();
    app.view()->resize(QSize(1280, 800));
    E2eDriver &d = app.driver();
    openTheObject(d);
    ASSERT_TRUE(d.waitUntil([&] { return d.property(u"objectDetailsEdit"_s, "enabled").toBool(); }, 20000));

    // The form starts from the object's values.
    d.click(u"objectDetailsEdit"_s);
    d.waitFor(u"objectCreateScreen"_s, 20000);
    d.waitFor(u"objectCreateField_140_0"_s, 20000);
    d.waitFor(u"objectCreateAction"_s, 20000);
    EXPECT_TRUE(d.property(u"objectCreateScreen"_s, "isEdit").toBool());
    ASSERT_TRUE(d.waitUntil([&] { return shownName(d) == u"MacBook Pro 14"_s; }, 5000)) << shownName(d).toStdString();
    d.saveScreenshot(u"object_edit_form_filled"_s);
    d.typeText(u"objectCreateField_140_0"_s, u" (2023)"_s);
    EXPECT_EQ(shownName(d), u"MacBook Pro 14 (2023)"_s);

    // The site refuses: the form stays with the input and says why.
    serve({fake::Route::json(u"PUT"_s, kWs + u"/object/101"_s, 400,
                             R"({"errorMessages": [], "errors": {"label": "Name must be unique"}})")});
    d.click(u"objectCreateAction"_s);
    d.waitFor(u"toastMessage"_s, 15000);
    EXPECT_EQ(d.text(u"toastMessage"_s), u"Cannot Edit object: Name must be unique"_s);
    EXPECT_TRUE(d.find(u"objectCreateScreen"_s));
    EXPECT_EQ(shownName(d), u"MacBook Pro 14 (2023)"_s);
    d.saveScreenshot(u"object_edit_refused"_s);
    ASSERT_EQ(requestsTo(u"PUT"_s, kWs + u"/object/101"_s).size(), 1);

    // Saved: the request carries the one changed attribute.
    serve({});
    d.waitGone(u"toastMessage"_s, 15000);
    d.click(u"objectCreateAction"_s);
    ASSERT_TRUE(d.waitGone(u"objectCreateScreen"_s, 20000));
    const auto puts = requestsTo(u"PUT"_s, kWs + u"/object/101"_s);
    ASSERT_EQ(puts.size(), 2);
    const QJsonArray sent = attributesOf(puts.last());
    ASSERT_EQ(sent.size(), 1) << puts.last().body.toStdString();
    EXPECT_EQ(sent.first().toObject().value(u"objectTypeAttributeId"_s).toString(), u"140"_s);
    EXPECT_EQ(sent.first().toObject().value(u"objectAttributeValues"_s).toArray().first().toObject()
                  .value(u"value"_s).toString(),
              u"MacBook Pro 14 (2023)"_s);
    d.waitFor(u"objectDetailsScreen"_s, 10000);
    d.waitFor(u"objectDetailsRows"_s, 20000);
    // The page and the site show the new name.
    EXPECT_TRUE(d.waitUntil([&] { return d.text(u"objectDetailsTitle"_s) == u"MacBook Pro 14 (2023)"_s; }, 10000))
        << d.text(u"objectDetailsTitle"_s).toStdString();
    EXPECT_EQ(cloud.read(kWs + u"/object/101"_s).object().value(u"label"_s).toString(), u"MacBook Pro 14 (2023)"_s);
    d.saveScreenshot(u"object_edit_saved"_s);
}
