// Signing in to the Data Center demo site by taps, with each form the site's
// version leads to: a site that takes personal access tokens asks for the user
// name and a token, an older one for the user name and password. A wrong
// secret is refused in words and the typed form stays; the right one leads to
// the home shell, whose calls carry that credential.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"

#include "app/app_util/common_functions.h"
#include "app/update_manager/update_manager.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

struct SignInForm {
    const char *name;
    QString version;     // the site's version, which picks the form
    QString screen;      // the form's page
    QString userField;
    QString secretField;
    QString signInButton;
    QString refusal;     // the words of a refused sign-in
    QString dismiss;     // the refusal dialog's button
    bool bearer;         // the token goes as a bearer token
};

void PrintTo(const SignInForm &form, std::ostream *os) { *os << form.name; }

class DataCenterSignInTest : public ::testing::TestWithParam<SignInForm>
{
protected:
    void SetUp() override
    {
        profile.apply();
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        // The site's own server information, with the version this form is offered for.
        QByteArray info = R"({"baseUrl":")" + site.url().toUtf8() + R"(","version":")" + GetParam().version.toUtf8() +
                          R"(","deploymentType":"Server","serverTitle":"Orvane demo, Data Center"})";
        site.jira().setRoutes(QList<fake::Route>{fake::Route::json(u"GET"_s, u"/rest/api/2/serverInfo"_s, 200, info)} +
                              site.routes());
    }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_P(DataCenterSignInTest, aWrongSecretIsRefusedInWordsAndTheRightOneOpensTheHomeShell)
{
    const SignInForm &form = GetParam();
    const DemoCredentials c = demoCredentials();
    const QString secret = form.bearer ? c.dataCenterToken : c.dataCenterPassword;
    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"validateUrlScreen"_s);
    d.typeText(u"validateUrl.urlField"_s, site.url());
    d.click(u"validateUrl.continueButton"_s);
    d.waitForScreen(form.screen, 20000);

    // A secret with two characters too many: the site refuses it, the dialog says so.
    d.typeText(form.userField, c.dataCenterUser);
    d.typeText(form.secretField, secret + u"-x"_s);
    d.click(form.signInButton);
    d.waitFor(u"alertDialog"_s, 20000);
    EXPECT_EQ(d.text(u"dialogMessage"_s), form.refusal);
    d.saveScreenshot(u"refused"_s);
    d.click(form.dismiss);
    d.waitGone(u"alertDialog"_s);
    ASSERT_NE(d.find(form.screen), nullptr) << "the form stays after a refusal";

    // The two characters taken back: the right secret signs in.
    d.typeText(form.secretField, QString());
    d.pressKey(Qt::Key_Backspace);
    d.pressKey(Qt::Key_Backspace);
    const qsizetype before = site.jira().requests().size();
    d.click(form.signInButton);
    d.waitUntil([&] { return d.find(u"greetingScreen"_s) || d.find(u"homeScreen"_s); }, 30000);
    if (d.find(u"greetingScreen"_s))
        d.click(u"greeting.skipButton"_s);
    d.waitForScreen(u"homeScreen"_s, 20000);

    const QString expected = form.bearer ? u"Bearer "_s + c.dataCenterToken
                                         : CommonFunctions::buildBasicWithEncodedString(c.dataCenterUser + u':' + secret);
    const auto requests = site.jira().requests();
    int signedIn = 0;
    for (qsizetype i = before; i < requests.size(); ++i) {
        const auto header = requests.at(i).header(u"authorization"_s);
        if (!header || !requests.at(i).path.startsWith(u"/rest/api/"_s))
            continue;
        EXPECT_EQ(*header, expected) << requests.at(i).path.toStdString();
        ++signedIn;
    }
    EXPECT_GT(signedIn, 0) << "no call of the signed-in account";
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DataCenterSignInTest,
    ::testing::Values(
        SignInForm{"userNameAndToken", u"9.12.2"_s, u"generateTokenScreen"_s, u"generateToken.emailField"_s,
                   u"generateToken.tokenField"_s, u"generateToken.signInButton"_s,
                   u"Your user name or personal access token is not correct."_s, u"dialogSubmit"_s, true},
        SignInForm{"userNameAndPassword", u"8.5.0"_s, u"credentialsScreen"_s, u"credentials.usernameField"_s,
                   u"credentials.passwordField"_s, u"credentials.signInButton"_s,
                   u"Your user name or password is not correct."_s, u"dialogSubmit"_s, false}),
    [](const ::testing::TestParamInfo<SignInForm> &info) { return std::string(info.param.name); });
