// Files reach the app through the real file dialog, on the Data Center demo
// site: the attachment sheet of the create form and the client-certificate
// dialog of the settings page open Qt's own dialog (this offscreen window
// offers no desktop dialog), where a path typed into the dialog's path field
// and accepted is the file picked. A dialog whose component cannot load is
// told in a toast and leaves the app where it was.

#include "app/certificates_manager/certificates_manager.h"
#include "app/core_widgets/attachment_bottom_sheet/file_picker.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/form_steps.h"
#include "tests/fake_jira/fake_jira.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray demoBody(const QString &file)
{
    QFile f(demoSiteFolder() + u"/datacenter/"_s + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}

// The text of the first text input at or below the item.
QString typedText(QQuickItem *item)
{
    if (!item)
        return {};
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return item->property("text").toString();
    for (QQuickItem *child : item->childItems()) {
        const QString text = typedText(child);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

class FileDialogE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(u"localhost"_s);
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        auto order = fake::Route::json(u"GET"_s, u"/secure/QuickCreateIssue!default.jspa"_s, 200,
                                       demoBody(u"attachments_field_order.json"_s));
        order.queryMatch = {{u"pid"_s, u"10000"_s}};
        auto meta = fake::Route::json(u"GET"_s, u"/rest/api/2/issue/createmeta/DEMO/issuetypes/10001"_s, 200,
                                      demoBody(u"attachments_create_meta.json"_s));
        QList<fake::Route> routes = QList<fake::Route>{order, meta} + site.routes();
        // The issue the form creates is DEMO-4, as the site recorded it with its attachment's answer (the
        // site itself would give the create the next free key).
        for (const fake::Route &r : site.routes()) {
            if (r.method == u"POST"_s && r.path == u"/rest/api/2/issue"_s) {
                fake::Route created = r;
                created.seed = false;
                routes.prepend(created);
                break;
            }
        }
        site.jira().setRoutes(routes);
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        app.view()->resize(1100, 1000);
    }
    void TearDown() override { setFileDialogSourceForTests({}); }

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.path() + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // The create form of DEMO's Task, with its attachment field.
    void openCreateForm(E2eDriver &d)
    {
        d.waitForScreen(u"homeScreen"_s);
        d.click(u"railCreate"_s);
        d.waitFor(u"selectField_project"_s, 20000);
        pickRow(d, u"selectField_project"_s);
        // The form shows the project once its issue types have reached the selector.
        ASSERT_TRUE(d.waitUntil([&] { return d.shows(u"Demo Project"_s, u"selectField_project"_s); }, 20000));
        pickRow(d, u"selectField_issueType"_s);
        d.waitFor(u"attachmentField_attachment"_s, 20000);
        d.waitGone(u"createStackLoader"_s);
    }
    static void pickRow(E2eDriver &d, const QString &selector)
    {
        d.click(selector);
        const QString row = sheetRow(d, 0);
        ASSERT_FALSE(row.isEmpty()) << selector.toStdString();
        d.click(row);
        d.waitGone(u"baseSearchBottomSheet"_s);
    }

    // In the open Qt file dialog: the path field (Ctrl+L), the path typed
    // into it, and Enter, which picks the file and accepts.
    void typePathIntoTheDialog(E2eDriver &d, const QString &path)
    {
        QQuickView *view = app.view();
        if (!d.waitUntil([&] { return d.find(u"fileDialogListView"_s) != nullptr; }, 10000)) {
            d.saveScreenshot(u"file-dialog-missing"_s);
            FAIL() << "Qt's file dialog does not show in the window";
        }
        // The dialog's opening transition has ended once its list keeps its place.
        d.centreOf(u"fileDialogListView"_s);
        d.saveScreenshot(u"file-dialog-open"_s);
        QTest::keySequence(view, QKeySequence(u"Ctrl+L"_s));
        ASSERT_TRUE(d.waitUntil([&] {
            QQuickItem *focus = view->activeFocusItem();
            return focus && focus->inherits("QQuickTextInput");
        }, 5000)) << "the path field takes the focus";
        QQuickItem *field = view->activeFocusItem();
        // What the field holds goes, as a person clears it: all of it chosen, then deleted.
        QTest::keySequence(view, QKeySequence::SelectAll);
        QTest::keyClick(view, Qt::Key_Backspace);
        ASSERT_TRUE(d.waitUntil([&] { return field->property("text").toString().isEmpty(); }, 5000))
            << field->property("text").toString().toStdString();
        for (const QChar c : path)
            QTest::keyClick(view, char(c.unicode()));
        ASSERT_TRUE(d.waitUntil([&] { return field->property("text").toString() == path; }, 5000))
            << field->property("text").toString().toStdString();
        d.saveScreenshot(u"file-dialog-path-typed"_s);
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_TRUE(d.waitGone(u"fileDialogListView"_s, 10000)) << "the dialog closes with the file";
    }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    AppHarness app;
    QTemporaryDir files;
};

} // namespace

TEST_F(FileDialogE2eTest, aFileTypedIntoQtsFileDialogIsAttachedAndUploaded)
{
    E2eDriver &d = app.driver();
    openCreateForm(d);
    d.typeText(u"textInputField_summary"_s, u"Attach the minutes"_s);
    const QString minutes = file(u"minutes.txt"_s, "minutes of the planning meeting");

    d.click(u"attachmentFieldAddBox"_s);
    d.waitFor(u"attachmentSheet"_s);
    d.click(u"attachmentBrowse"_s);
    typePathIntoTheDialog(d, minutes);
    ASSERT_NE(d.waitFor(u"attachmentTile0"_s), nullptr) << "the picked file is a tile of the sheet";
    EXPECT_EQ(d.find(u"attachmentTile1"_s), nullptr);
    d.saveScreenshot(u"attachment-sheet-picked"_s);
    d.click(u"attachmentUpload"_s);
    d.waitGone(u"attachmentSheet"_s);
    d.waitFor(u"attachmentFieldTile0"_s);

    d.click(u"appBarCreate"_s);
    d.waitFor(u"createSuccessDialog"_s, 20000);
    QList<fake::RecordedRequest> uploads;
    ASSERT_TRUE(d.waitUntil([&] {
        uploads.clear();
        for (const auto &r : site.jira().requests())
            if (r.method == u"POST"_s && r.path == u"/rest/api/2/issue/DEMO-4/attachments"_s)
                uploads << r;
        return uploads.size() == 1;
    }, 20000));
    EXPECT_TRUE(uploads.first().body.contains("filename=\"minutes.txt\""));
    EXPECT_TRUE(uploads.first().body.contains("minutes of the planning meeting"));
    EXPECT_NE(d.waitFor(u"attachmentUploaded0"_s, 10000), nullptr);
}

TEST_F(FileDialogE2eTest, aPkcs12FileTypedIntoTheCertificatePickerIsImported)
{
    // A real PKCS#12 file of a client certificate and its key.
    fake::TestCertificates certificates;
    const QString p12 = files.path() + u"/office-client.p12"_s;
    QProcess openssl;
    openssl.start(u"openssl"_s, {u"pkcs12"_s, u"-export"_s, u"-in"_s, certificates.path(u"client.pem"_s), u"-inkey"_s,
                                 certificates.path(u"client.key"_s), u"-out"_s, p12, u"-passout"_s, u"pass:s3cret"_s});
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0) << openssl.readAllStandardError().toStdString();
    QFile p12File(p12);
    ASSERT_TRUE(p12File.open(QIODevice::ReadOnly));
    const QByteArray p12Bytes = p12File.readAll();

    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitUntil([&] { return d.find(u"railSettings"_s) || d.find(u"bottomBarSettings"_s); });
    d.click(d.find(u"railSettings"_s) ? u"railSettings"_s : u"bottomBarSettings"_s);
    d.waitFor(u"settingsList"_s);
    d.click(u"clientCertificateRow"_s);
    // No certificate is stored yet: the add dialog opens at once.
    d.waitFor(u"addCertificateDialog"_s);
    d.click(u"addCertificate.file"_s);
    typePathIntoTheDialog(d, p12);
    ASSERT_TRUE(d.waitUntil([&] { return d.text(u"addCertificate.fileName"_s) == u"office-client.p12"_s; }, 10000))
        << d.text(u"addCertificate.fileName"_s).toStdString();
    EXPECT_NE(d.find(u"addCertificate.fileChosen"_s), nullptr) << "the field shows its check mark";
    d.typeText(u"addCertificate.tag"_s, u"Office"_s);
    d.typeText(u"addCertificate.password"_s, u"s3cret"_s);
    d.saveScreenshot(u"certificate-file-chosen"_s);
    d.click(u"addCertificate.confirm"_s);
    ASSERT_TRUE(d.waitGone(u"addCertificateDialog"_s, 15000));

    // Stored under its tag, with a copy of the picked file's bytes.
    const auto manager = CertificatesManager::registered();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(d.waitUntil([&] { return !manager->certificates().isEmpty(); }, 10000));
    const ClientCertificate stored = manager->certificates().first();
    EXPECT_EQ(stored.tag.value_or(QString()), u"Office"_s);
    EXPECT_EQ(stored.password.value_or(QString()), u"s3cret"_s);
    QFile copy(stored.path.value_or(QString()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << stored.path.value_or(QString()).toStdString();
    EXPECT_EQ(copy.readAll(), p12Bytes);
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(u"cert_"_s)) << "the store's own copy";
    EXPECT_EQ(stored.fileName.value_or(QString()), u"office-client.p12"_s);
    // The picker lists it now.
    d.click(u"clientCertificateRow"_s);
    EXPECT_NE(d.waitFor(u"certificateTile.Office"_s), nullptr);
    d.saveScreenshot(u"certificate-imported"_s);
}

TEST_F(FileDialogE2eTest, aDialogWhoseComponentCannotLoadIsToldAndTheAppStays)
{
    // The dialog's file imports a module this machine does not have.
    const QString broken = file(u"FilePickerDialog.qml"_s, "import QtQuick\nimport Qt.labs.absentmodule\nItem {}\n");
    setFileDialogSourceForTests(QUrl::fromLocalFile(broken));

    E2eDriver &d = app.driver();
    openCreateForm(d);
    d.typeText(u"textInputField_summary"_s, u"Kept while the dialog fails"_s);
    d.click(u"attachmentFieldAddBox"_s);
    d.waitFor(u"attachmentSheet"_s);
    d.click(u"attachmentBrowse"_s);
    ASSERT_NE(d.waitFor(u"toastMessage"_s, 10000), nullptr);
    const QString told = d.text(u"toastMessage"_s);
    EXPECT_TRUE(told.contains(u"FilePickerDialog.qml"_s)) << told.toStdString();
    EXPECT_TRUE(told.contains(u"module \"Qt.labs.absentmodule\" is not installed"_s)) << told.toStdString();
    d.centreOf(u"toastMessage"_s); // the toast has slid in
    d.saveScreenshot(u"file-dialog-failed"_s);

    // The sheet and the form are where they were, with what was typed.
    EXPECT_NE(d.find(u"attachmentSheet"_s), nullptr);
    EXPECT_EQ(d.find(u"filePickerDialog"_s), nullptr);
    EXPECT_EQ(d.find(u"attachmentTile0"_s), nullptr);

    // With the dialog back, the same sheet picks a file.
    setFileDialogSourceForTests({});
    d.click(u"attachmentBrowse"_s);
    typePathIntoTheDialog(d, file(u"agenda.txt"_s, "agenda"));
    EXPECT_NE(d.waitFor(u"attachmentTile0"_s), nullptr);
    d.click(u"attachmentUpload"_s);
    d.waitGone(u"attachmentSheet"_s);
    EXPECT_EQ(typedText(d.find(u"textInputField_summary"_s)), u"Kept while the dialog fails"_s);
}
