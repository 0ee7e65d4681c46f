// The certificate screens in the running root view, offscreen, over a real
// database and the real store: the site-URL screen's certificate button opens
// the add dialog when nothing is stored, the dialog refuses a file whose name
// lacks ".p12" and a Confirm with a field missing, Reset in edit mode brings
// the stored values back, and the picker's switch in login mode hands the
// certificate (or none) back to the screen. Pictures go to $ORVANE_RENDER_DIR.

#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/app_util/delight_toast/delight_toast_bar.h"
#include "app/bloc/app_bloc.h"
#include "app/certificates_manager/certificates_manager.h"
#include "app/core/service_locator.h"
#include "app/core_widgets/attachment_bottom_sheet/file_picker.h"
#include "app/core_widgets/icons/icon_image_providers.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/bloc/bloc_registry.h"
#include "app/main/main_app_controller.h"
#include "app/main/main_common.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/network/extensions/authentication/authentication_api_calls.h"
#include "app/theme_manager/app_fonts.h"
#include "app/theme_manager/controls_style.h"
#include "app/theme_manager/theme_manager.h"
#include "tests/app/local_data/database_test_support.h"
#include "tests/fake_jira/fake_jira.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

class CertificateScreensListPicker final : public FilePicker
{
public:
    QStringList files;
    QCoro::Task<std::optional<QStringList>> pickFiles() override { co_return files; }
};

// A real PKCS#12 file of a client certificate and its key, under `password`.
void writePkcs12(const QString &path, const QString &password)
{
    static fake::TestCertificates certificates;
    QProcess openssl;
    openssl.start(u"openssl"_s, {u"pkcs12"_s, u"-export"_s, u"-in"_s, certificates.path(u"client.pem"_s), u"-inkey"_s,
                                 certificates.path(u"client.key"_s), u"-out"_s, path, u"-passout"_s, u"pass:"_s + password});
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0) << openssl.readAllStandardError().toStdString();
}

QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (QQuickItem *found = findItem(*it, name))
            return found;
    }
    return nullptr;
}

class CertificateScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppBlocValues::resetForTests();
        BlocRegistry::instance()->resetForTests();
        local_data::PreferenceStore::reload();
        AppBlocValues::setAppDatabaseForTests(database.get());
        network::AuthenticateUser::resetClient();
        wireAppWideServices();
        CertificatesManager::registerInstance();
        AssetBundle::setRoot((orvane::test::sourceDir() + QStringLiteral("/assets")));
        theme::ThemeManager::instance().configure(FlavorType::desktop);
        static bool styled = false;
        if (!styled) {
            theme::AppFonts::load(AssetBundle::root());
            theme::ControlsStyle::apply();
            styled = true;
        }
        localization::AppLocalization::reload(QLocale(QLocale::English));
        MainAppController::setUpdateCheck([] {});
        DelightToastBar::removeAll();
        FilePicker::install(&picker);
        // Files to pick: any bytes do, the screens do not open them.
        QDir().mkpath(testRoot() + u"/picked"_s);
        for (const QString &name : {u"CERT.P12"_s, u"a.p12.bak"_s, u"b.p12"_s}) {
            QFile f(testRoot() + u"/picked/"_s + name);
            f.open(QIODevice::WriteOnly);
            f.write("pkcs12");
        }
    }
    void TearDown() override
    {
        DelightToastBar::removeAll();
        view.reset();
        FilePicker::install(nullptr);
        BlocRegistry::instance()->resetForTests();
        MainAppController::setUpdateCheck({});
        ServiceLocator::instance().unregister<CertificatesManager>();
        local_data::SharedPreferenceWrapper::setContext({});
        network::CurrentAccount::set(std::nullopt);
        network::ApiService::reset();
        network::AuthenticateUser::resetClient();
        AppBlocValues::setAppDatabaseForTests(nullptr);
        AppBlocValues::resetForTests();
        local_data::PreferenceStore::reload();
    }

    void load()
    {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(u"qrc:/"_s);
        icons::registerIconProviders(view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(900, 760);
        view->setInitialProperties({{u"flavor"_s, u"desktop"_s}, {u"savedLocale"_s, u"en"_s}});
        view->setSource(QUrl(QString::fromLatin1(kRootViewUrl)));
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(waitFor(u"validateUrlScreen"_s));
    }

    QQuickItem *item(const QString &name) const { return findItem(view->rootObject(), name); }
    bool waitFor(const QString &name, std::chrono::milliseconds timeout = 15s)
    {
        return waitUntil([&] { return item(name) != nullptr; }, timeout);
    }
    bool waitGone(const QString &name) { return waitUntil([&] { return item(name) == nullptr; }, 15s); }
    void capture(const QString &name)
    {
        spin(500);
        const QString dir = qEnvironmentVariableIsSet("ORVANE_RENDER_DIR") ? qEnvironmentVariable("ORVANE_RENDER_DIR")
                                                                           : testRoot() + u"/render"_s;
        QDir().mkpath(dir);
        view->grabWindow().save(dir + u"/"_s + name + u".png"_s);
    }
    void click(const QString &name)
    {
        ASSERT_TRUE(waitFor(name)) << name.toStdString();
        spin(300); // transitions
        QQuickItem *target = item(name);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint());
    }
    void setText(const QString &name, const QString &text)
    {
        ASSERT_TRUE(waitFor(name)) << name.toStdString();
        item(name)->setProperty("text", text);
    }
    QString text(const QString &name) { return item(name) ? item(name)->property("text").toString() : QString(); }
    static QString toastText()
    {
        const auto bars = DelightToastBar::shownToastBars();
        return bars.isEmpty() ? QString() : bars.last()->contentProperties().value(u"message"_s).toString();
    }
    QVariant chosen() const { return item(u"validateUrlScreen"_s)->property("chosenCertificate"); }
    QString picked(const QString &name) const { return testRoot() + u"/picked/"_s + name; }

    std::unique_ptr<local_data::AppDatabase> database = openTestDatabase();
    std::unique_ptr<QQuickView> view;
    CertificateScreensListPicker picker;
};

} // namespace

TEST_F(CertificateScreensTest, anEmptyStoreOpensTheAddDialogWhichChecksItsInput)
{
    load();
    click(u"validateUrl.certificateButton"_s);
    ASSERT_TRUE(waitFor(u"addCertificateDialog"_s)) << "nothing stored: the add dialog at once";
    EXPECT_EQ(item(u"certificatesPicker"_s), nullptr);

    // Confirm needs all three fields.
    setText(u"addCertificate.tag"_s, u"Office"_s);
    setText(u"addCertificate.password"_s, u"s3cret"_s);
    click(u"addCertificate.confirm"_s);
    EXPECT_TRUE(waitUntil([] { return toastText() == u"Please fill the required fields!"_s; })) << toastText().toStdString();
    EXPECT_TRUE(item(u"addCertificateDialog"_s)) << "the dialog stays";

    // A name with ".P12" is refused; ".p12" anywhere in the name is accepted.
    DelightToastBar::removeAll();
    picker.files = {picked(u"CERT.P12"_s)};
    click(u"addCertificate.file"_s);
    EXPECT_TRUE(waitUntil([] { return toastText() == u"Certificate should have '.p12' extension."_s; }));
    EXPECT_EQ(item(u"addCertificate.fileChosen"_s), nullptr);
    picker.files = {picked(u"a.p12.bak"_s)};
    click(u"addCertificate.file"_s);
    ASSERT_TRUE(waitFor(u"addCertificate.fileChosen"_s));
    EXPECT_EQ(text(u"addCertificate.fileName"_s), u"a.p12.bak"_s) << "the chosen file's name, not its copy's";
    capture(u"add_certificate_dialog"_s);

    // Without a tag it is still refused.
    setText(u"addCertificate.tag"_s, QString());
    DelightToastBar::removeAll();
    click(u"addCertificate.confirm"_s);
    EXPECT_TRUE(waitUntil([] { return toastText() == u"Please fill the required fields!"_s; }));
    setText(u"addCertificate.tag"_s, u"Office"_s);

    // The file is opened with the password before anything is stored: bytes
    // that are not PKCS#12, then a real file with a wrong password, are
    // refused in words on the form, which keeps what was typed.
    struct Refusal {
        const char *file;
        const char *password;
        QString said;
    };
    writePkcs12(picked(u"office.p12"_s), u"s3cret"_s);
    const Refusal refusals[] = {
        {"a.p12.bak", "s3cret", u"This file is not a PKCS#12 certificate."_s},
        {"office.p12", "wrong", u"The password does not open this certificate."_s},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.file);
        picker.files = {picked(QString::fromLatin1(r.file))};
        click(u"addCertificate.file"_s);
        ASSERT_TRUE(waitUntil([&] { return text(u"addCertificate.fileName"_s) == QString::fromLatin1(r.file); }));
        setText(u"addCertificate.password"_s, QString::fromLatin1(r.password));
        click(u"addCertificate.confirm"_s);
        ASSERT_TRUE(waitUntil([&] { return text(u"addCertificate.error"_s) == r.said; })) << text(u"addCertificate.error"_s).toStdString();
        EXPECT_TRUE(item(u"addCertificateDialog"_s)) << "the dialog stays";
        EXPECT_EQ(text(u"addCertificate.tag"_s), u"Office"_s);
        EXPECT_EQ(text(u"addCertificate.password"_s), QString::fromLatin1(r.password));
        EXPECT_EQ(text(u"addCertificate.fileName"_s), QString::fromLatin1(r.file));
        EXPECT_TRUE(runTask(database->getAllCertificates(), 20s).isEmpty()) << "nothing is stored";
    }
    capture(u"add_certificate_refused"_s);

    // The password that opens it: stored, and chosen.
    setText(u"addCertificate.password"_s, u"s3cret"_s);
    EXPECT_EQ(item(u"addCertificate.error"_s), nullptr) << "a change of the fields clears the refusal";
    click(u"addCertificate.confirm"_s);
    ASSERT_TRUE(waitGone(u"addCertificateDialog"_s));
    const auto stored = runTask(database->getAllCertificates(), 20s);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].tag, u"Office"_s);
    EXPECT_EQ(stored[0].password, u"s3cret"_s);
    EXPECT_EQ(stored[0].baseUrlsEncoded, QString()) << "linked to nothing yet";
    EXPECT_EQ(stored[0].fileName, u"office.p12"_s);
    const QFileInfo copy(stored[0].path.value_or(QString()));
    EXPECT_TRUE(copy.fileName().startsWith(u"cert_"_s)) << "the store's own copy";
    EXPECT_EQ(copy.dir().entryList(QDir::Files), QStringList{copy.fileName()})
        << "the refused and replaced picks left no copy behind";
    EXPECT_EQ(chosen().toMap().value(u"tag"_s).toString(), u"Office"_s) << "the added certificate is the screen's choice";
    EXPECT_TRUE(text(u"validateUrl.certificateButton"_s).contains(u"Office"_s));
    capture(u"url_screen_with_certificate"_s);
}

TEST_F(CertificateScreensTest, thePickerPicksInLoginModeAndEditResetsToTheStoredValues)
{
    const QString copy = CertificatesManager::certificatesFolder(testRoot()) + u"/cert_1.p12"_s;
    for (const QString &tag : {u"Office"_s, u"Lab"_s}) {
        ClientCertificate c;
        c.tag = tag;
        c.path = copy;
        c.password = u"pw-"_s + tag;
        c.baseUrlsEncoded = QString();
        runTask(CertificatesManager::registered()->addCertificate(c), 20s);
    }
    load();

    // Login mode: switching a certificate on hands it back.
    click(u"validateUrl.certificateButton"_s);
    ASSERT_TRUE(waitFor(u"certificatesPicker"_s));
    ASSERT_TRUE(waitFor(u"certificateTile.Lab"_s));
    capture(u"certificate_picker"_s);
    click(u"certificateSwitch.Lab"_s);
    ASSERT_TRUE(waitGone(u"certificatesPicker"_s));
    EXPECT_EQ(chosen().toMap().value(u"tag"_s).toString(), u"Lab"_s);

    // Opened again, Lab is the selected one; switching it off hands back none.
    click(u"validateUrl.certificateButton"_s);
    ASSERT_TRUE(waitFor(u"certificatesPicker"_s));
    EXPECT_TRUE(item(u"certificateSwitch.Lab"_s)->property("checked").toBool());
    EXPECT_FALSE(item(u"certificateSwitch.Office"_s)->property("checked").toBool());
    capture(u"certificate_picker_selected"_s);
    click(u"certificateSwitch.Lab"_s);
    ASSERT_TRUE(waitGone(u"certificatesPicker"_s));
    EXPECT_FALSE(chosen().isValid() && !chosen().isNull());

    // Edit mode: Reset brings the stored values back.
    click(u"validateUrl.certificateButton"_s);
    click(u"certificateTile.Office"_s);
    ASSERT_TRUE(waitFor(u"addCertificateDialog"_s));
    EXPECT_EQ(text(u"addCertificate.tag"_s), u"Office"_s);
    EXPECT_EQ(text(u"addCertificate.password"_s), u"pw-Office"_s);
    EXPECT_EQ(text(u"addCertificate.fileName"_s), u"cert_1.p12"_s);
    setText(u"addCertificate.tag"_s, u"Changed"_s);
    setText(u"addCertificate.password"_s, u"other"_s);
    click(u"addCertificate.reset"_s);
    EXPECT_EQ(text(u"addCertificate.tag"_s), u"Office"_s);
    EXPECT_EQ(text(u"addCertificate.password"_s), u"pw-Office"_s);
}
