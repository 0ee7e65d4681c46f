// The recovery screens and toasts the response router starts, through the
// real router, the fake site and the navigator's view; and the toasts of the
// link launcher and the update manager.

#include "app/app_util/common_functions.h"
#include "app/app_util/delight_toast/delight_toast_bar.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/main/app_recovery_ui.h"
#include "app/network/app_service/api_service.h"
#include "app/update_manager/update_manager.h"
#include "tests/app/app_util/navigation/navigator_harness.h"
#include "tests/app/network/app_service/rest_test_support.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using Screen = AppRecoveryUi::Screen;

namespace {

QCoro::Task<bool> tokenRefused(QString, HeaderMap) { co_return false; }

class RecoveryUiTest : public RestTest
{
protected:
    void SetUp() override
    {
        RestTest::SetUp();
        wireToastAndRecoverySeams();
        activate(basicAccount(jira.httpUrl()));
        for (Screen s : {Screen::LoginWebView, Screen::GenerateToken, Screen::CertificatePicker, Screen::TempoToken})
            AppRecoveryUi::registerScreen(s, testPage(u"RecoveryPage.qml"_s));
    }
    void TearDown() override
    {
        for (Screen s : {Screen::LoginWebView, Screen::GenerateToken, Screen::CertificatePicker, Screen::TempoToken})
            AppRecoveryUi::registerScreen(s, QUrl());
        spin(20); // toasts shown after the current turn join the list first
        DelightToastBar::removeAll();
        harness.reset();
        RestTest::TearDown();
    }

    void get(const QString &path, bool isTempo = false)
    {
        GetOptions o;
        o.isTempo = isTempo;
        o.onErrorCallbackFunction = [](const QVariant &v) { return v; };
        runTask(ApiService::get(jira.httpUrl() + path, [](const QVariant &v) { return v; }, o));
    }

    QStringList toastTexts() const
    {
        QStringList out;
        for (DelightToastBar *bar : DelightToastBar::shownToastBars())
            out << bar->contentProperties().value(u"message"_s).toString();
        return out;
    }

    QQuickItem *currentPage() const
    {
        return harness->root()->property("stack").value<QQuickItem *>()->property("currentItem").value<QQuickItem *>();
    }

    fake::FakeJira jira;
    std::unique_ptr<NavigatorHarness> harness = std::make_unique<NavigatorHarness>();
};

} // namespace

TEST_F(RecoveryUiTest, aMissingCertificateShowsTheCertificateToastOnce)
{
    jira.setRoutes({fake::Route::json("GET", "/rest/api/2/myself", 400,
                                      "<html><center>No required SSL certificate was sent</center></html>")});
    CommonFunctions::showToast(u"an earlier toast"_s);
    ASSERT_TRUE(waitUntil([&] { return DelightToastBar::shownToastBars().size() == 1; }));
    get(u"/rest/api/2/myself"_s);
    get(u"/rest/api/2/myself"_s);
    EXPECT_EQ(toastTexts(), QStringList{AppRecoveryUi::certificateErrorText()}) << "only this notice is on screen";
    ASSERT_TRUE(harness->waitForItem(u"noticeToast"_s));
    QQuickItem *toast = harness->item(u"noticeToast"_s);
    EXPECT_DOUBLE_EQ(toast->width(), 640);
    spin(700);
    harness->save(u"certificate_toast"_s);

    // Configure closes the toast (ending the recovery) and opens the picker.
    harness->click(harness->item(u"toastAction"_s));
    EXPECT_TRUE(DelightToastBar::shownToastBars().isEmpty());
    EXPECT_FALSE(ResponseRouter::instance().sessionExpiredShown());
    ASSERT_TRUE(harness->waitForItem(u"recoveryPage"_s));
    EXPECT_EQ(harness->navigator()->depth(), 1);

    // The next refusal shows it again; the close button only closes it.
    get(u"/rest/api/2/myself"_s);
    ASSERT_TRUE(harness->waitForItem(u"toastClose"_s));
    harness->click(harness->item(u"toastClose"_s));
    EXPECT_TRUE(DelightToastBar::shownToastBars().isEmpty());
    EXPECT_FALSE(ResponseRouter::instance().sessionExpiredShown());
    EXPECT_EQ(harness->navigator()->depth(), 1);
}

TEST_F(RecoveryUiTest, anExpiredSignInReplacesEveryPageWithTheWebViewLogin)
{
    jira.setRoutes({fake::Route::json("GET", "/rest/api/2/myself", 401,
                                      "<html><head><title>Unauthorized (401)</title></head></html>")});
    harness->navigator()->pushRoute(testPage(u"TestPage.qml"_s), {{u"label"_s, u"issue"_s}});
    get(u"/rest/api/2/myself"_s);
    ASSERT_TRUE(waitUntil([&] { return currentPage() && currentPage()->objectName() == u"recoveryPage"_s; }));
    QQuickItem *page = currentPage();
    EXPECT_EQ(page->property("baseUrl").toString(), jira.httpUrl());
    EXPECT_EQ(page->property("title").toString(), u"Sign in using the web"_s);
    EXPECT_EQ(page->property("customDomain").toString(), QString());
    EXPECT_TRUE(page->property("isApiService").toBool());
    EXPECT_EQ(harness->root()->property("stack").value<QQuickItem *>()->property("depth").toInt(), 1);
    ASSERT_TRUE(waitUntil([&] { return !toastTexts().isEmpty(); }));
    EXPECT_EQ(toastTexts(), QStringList{u"Your session has expired. Please sign in again."_s});
    EXPECT_TRUE(ResponseRouter::instance().sessionExpiredShown());

    // When the sign-in moves on, its route completes and recoveries may start again.
    harness->navigator()->pushAndRemoveAllRoute(testPage(u"TestPage.qml"_s), {{u"label"_s, u"home"_s}});
    EXPECT_TRUE(waitUntil([] { return !ResponseRouter::instance().sessionExpiredShown(); }));
}

TEST_F(RecoveryUiTest, anExpiredPersonalAccessTokenOpensTheTokenScreen)
{
    ActiveAccount pat = basicAccount(jira.httpUrl());
    pat.authenticationType = u"PAT"_s;
    pat.authentication = u"Bearer expired"_s;
    pat.username = u"ann"_s;
    activate(pat);
    ResponseRouter::instance().setTokenCheck(&tokenRefused);
    jira.setRoutes({fake::Route::json("GET", "/rest/api/2/issue/A-1", 403, R"({"errorMessages":["forbidden"]})")});
    get(u"/rest/api/2/issue/A-1"_s);
    ASSERT_TRUE(waitUntil([&] { return currentPage() && currentPage()->objectName() == u"recoveryPage"_s; }));
    QQuickItem *page = currentPage();
    EXPECT_EQ(page->property("url").toString(), jira.httpUrl());
    EXPECT_EQ(page->property("user").toMap().value(u"username"_s).toString(), u"ann"_s);
    EXPECT_TRUE(page->property("isPAT").toBool());
    EXPECT_FALSE(page->property("fromUrlScreen").toBool());
    EXPECT_EQ(page->property("customDomain").toString(), QString());
    EXPECT_EQ(harness->navigator()->depth(), 1);
    ASSERT_TRUE(waitUntil([&] { return !toastTexts().isEmpty(); }));
    EXPECT_EQ(toastTexts(), QStringList{u"Session Expired! Generate a new token."_s});
}

TEST_F(RecoveryUiTest, theTempoTokenScreenIsPushedAndAMissingScreenEndsTheRecovery)
{
    jira.setRoutes({fake::Route::json("GET", "/4/worklogs", 401, R"({"errors":[{"message":"token"}]})"),
                    fake::Route::json("GET", "/rest/api/2/myself", 401,
                                      "<html><head><title>Unauthorized (401)</title></head></html>")});
    get(u"/4/worklogs"_s, /*isTempo=*/true);
    ASSERT_TRUE(harness->waitForItem(u"recoveryPage"_s));
    EXPECT_EQ(harness->navigator()->depth(), 1);
    EXPECT_FALSE(ResponseRouter::instance().sessionExpiredShown());

    // Without the sign-in screen's file nothing replaces the pages.
    AppRecoveryUi::registerScreen(Screen::LoginWebView, testPage(u"NoSuchScreen.qml"_s));
    get(u"/rest/api/2/myself"_s);
    EXPECT_EQ(harness->navigator()->depth(), 1);
    EXPECT_FALSE(ResponseRouter::instance().sessionExpiredShown());
    EXPECT_EQ(AppRecoveryUi::screen(Screen::GenerateToken), testPage(u"RecoveryPage.qml"_s));
    AppRecoveryUi::registerScreen(Screen::GenerateToken, QUrl());
    EXPECT_EQ(AppRecoveryUi::screen(Screen::GenerateToken), AppRecoveryUi::defaultScreen(Screen::GenerateToken));
}

TEST_F(RecoveryUiTest, updateNoticesAndRefusedLinksShowAsToasts)
{
    int actions = 0;
    updates::UpdateManager::instance()->showUpdateToast(u"newUpdateAvailable"_s, u"New update available!"_s,
                                                        [&] { ++actions; });
    ASSERT_TRUE(harness->waitForItem(u"toastAction"_s));
    EXPECT_EQ(toastTexts(), QStringList{u"New update available!"_s});
    EXPECT_EQ(harness->item(u"noticeToast"_s)->property("actionText").toString(), u"Update"_s);
    harness->click(harness->item(u"toastAction"_s));
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(DelightToastBar::shownToastBars().isEmpty());

    // Without an action button: only the close button.
    updates::UpdateManager::instance()->showUpdateToast(u"appUpdateMessage"_s, u"The app is up to date!"_s, {}, false);
    ASSERT_TRUE(harness->waitForItem(u"toastClose"_s));
    EXPECT_EQ(harness->item(u"toastAction"_s), nullptr);

    // A second notice replaces the first.
    updates::UpdateManager::instance()->showUpdateToast(u"newUpdateAvailable"_s, u"New update available!"_s);
    EXPECT_EQ(toastTexts(), QStringList{u"New update available!"_s});

    webview::WebLinkLauncher::instance()->openInBrowser(u"file:///etc/passwd"_s);
    ASSERT_TRUE(waitUntil([&] { return toastTexts().size() == 2; }));
    EXPECT_EQ(toastTexts().last(), u"This link cannot be opened."_s);
}

TEST_F(RecoveryUiTest, theUpdateScreenIsPushedOrReplacesEveryPage)
{
    updates::UpdateScreenRequest request;
    request.showAppUpdate = true;
    updates::UpdatePresenter *presenter = updates::UpdateManager::instance()->environment().presenter;
    ASSERT_NE(presenter, nullptr);
    presenter->showUpdateScreen(request, false);
    ASSERT_TRUE(harness->waitForItem(u"updateScreenPage"_s));
    EXPECT_EQ(harness->navigator()->depth(), 1);
    ASSERT_TRUE(harness->waitForItem(u"backButton"_s));
    harness->waitIdle();
    harness->click(harness->item(u"backButton"_s));
    EXPECT_TRUE(harness->waitForNoItem(u"updateScreenPage"_s));

    request.isRequired = true;
    presenter->showUpdateScreen(request, true);
    ASSERT_TRUE(harness->waitForItem(u"updateScreenPage"_s));
    harness->waitIdle();
    EXPECT_EQ(harness->root()->property("stack").value<QQuickItem *>()->property("depth").toInt(), 1);
    EXPECT_EQ(harness->item(u"backButton"_s), nullptr) << "a required update has no way back";
}
