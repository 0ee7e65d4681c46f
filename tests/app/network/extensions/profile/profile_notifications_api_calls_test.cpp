// Profile, password and server add-on notification calls.

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/app_util/common_functions.h"
#include "app/config_manager/config_manager.h"
#include "app/network/extensions/notifications/notifications_api_calls.h"
#include "app/network/extensions/profile/profile_api_calls.h"
#include "app/network/app_service/failure_words.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using orvane::fake::Route;

namespace {

json::JsonValue profileNotificationsParse(const char *text) { return json::JsonValue::parse(QByteArray(text)).rightValue(); }

// The desktop flavour's server add-on servlet path.
class ProfileNotificationsTest : public RequestPinTest
{
protected:
    void SetUp() override
    {
        RequestPinTest::SetUp();
        saved = ConfigManager::instance().flavor();
        ConfigManager::instance().setFlavor(FlavorType::desktop);
    }
    void TearDown() override
    {
        ConfigManager::instance().setFlavor(saved);
        RequestPinTest::TearDown();
    }
    FlavorType saved = FlavorType::vlm;
};

QCoro::Task<> cloudSitePassword()
{
    // The site URL decides, not the account's flag.
    co_await ProfileApiCalls::updatePassword(u"https://acme"_qs + CommonFunctions::cloudDomainSuffix(), u"mia"_qs,
                                             profileNotificationsParse(R"({"password":"n3w","currentPassword":"old"})"));
}

TEST_F(ProfileNotificationsTest, requestsArePinned)
{
    const QList<RequestPin> pins = {
        {"profile", false, [] { return settle(ProfileApiCalls::updateUserProfile("mia@example.com", "Mia", std::nullopt)); },
         "PUT", "/rest/api/2/myself", "", R"({"emailAddress":"mia@example.com","displayName":"Mia","password":null})"},
        {"password, Data Center site", true,
         [] { return settle(ProfileApiCalls::updatePassword("https://jira.example.test", "mia",
                                                            profileNotificationsParse(R"({"password":"n3w","currentPassword":"old"})"))); },
         "PUT", "/rest/api/2/myself/password", "", R"({"password":"n3w","currentPassword":"old"})"},
        {"password, Cloud site", false, [] { return settle(cloudSitePassword()); }, "PUT",
         "/rest/api/2/user/password", "username=mia", R"({"password":"n3w","currentPassword":"old"})"},
        {"notification count", false, [] { return settle(NotificationsApiCalls::getNotificationCount("mia & co")); },
         "POST", "/plugins/servlet/orn/notificationlist", "", nullptr},
        {"notification list", false, [] { return settle(NotificationsApiCalls::getNotificationList(40)); }, "POST",
         "/plugins/servlet/orn/notificationlist", "", nullptr},
    };
    checkPins(pins);
    const auto count = runPin(pins.at(3));
    EXPECT_EQ(count.header("content-type"), u"application/x-www-form-urlencoded"_qs);
    EXPECT_EQ(QString::fromUtf8(count.body), u"startAt=0&size=1&jiraUsername=mia%20%26%20co"_qs);
    EXPECT_EQ(QString::fromUtf8(runPin(pins.at(4)).body), u"startAt=40&size=20&jiraUsername="_qs);
}

TEST_F(ProfileNotificationsTest, theBadgeCountIsZeroOnCloudAndOnAnyFailure)
{
    useAccount(true);
    EXPECT_EQ(runTask(NotificationsApiCalls::getNotificationCount("mia")), 0);
    EXPECT_TRUE(jira.requests().isEmpty());

    useAccount(false);
    struct Case {
        int status;
        const char *body;
        qint64 count;
    } cases[] = {
        {200, R"({"data":{"total":7,"values":[]}})", 7},
        {200, R"({"status":"ok"})", 0},
        {200, "not json", 0},
        {500, R"({"data":{"total":7}})", 0},
        {404, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        jira.setRoutes({Route::json("POST", "/plugins/servlet/orn/notificationlist", c.status, c.body)});
        EXPECT_EQ(runTask(NotificationsApiCalls::getNotificationCount("mia")), c.count);
        EXPECT_TRUE(runTask(NotificationsApiCalls::getNotificationList(0)).isEmpty() || c.count == 7);
    }
}

TEST_F(ProfileNotificationsTest, aRefusedProfileChangeFailsWithItsReasonInWords)
{
    useAccount(false);
    struct Case {
        int status;
        const char *body;
        const char *error;
        FieldErrors fields;
    } cases[] = {
        {400, R"({"errorMessages":[],"errors":{"password":"The password you entered is incorrect."}})",
         "password: The password you entered is incorrect.", {{u"password"_qs, u"The password you entered is incorrect."_qs}}},
        {401, "", "The site refused the sign-in (status 401). Choose Sign in again to go on.", {}},
        {503, R"({"errorMessages":["Down for maintenance"]})",
         "Down for maintenance\nThe site is unavailable for now (status 503, service unavailable). Wait a moment and try again.", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        jira.setRoutes({Route::json("PUT", "/rest/api/2/myself", c.status, c.body),
                        Route::json("PUT", "/rest/api/2/myself/password", c.status, c.body)});
        for (const bool password : {false, true}) {
            try {
                if (password)
                    runTask(ProfileApiCalls::updatePassword(jira.httpUrl(), "mia", profileNotificationsParse("{}")));
                else
                    runTask(ProfileApiCalls::updateUserProfile("a@b.c", "A", "secret"));
                ADD_FAILURE() << "no failure";
            } catch (const CallbackError &e) {
                EXPECT_EQ(e.text().toStdString(), c.error);
                EXPECT_EQ(e.status(), c.status);
                EXPECT_EQ(e.fieldErrors(), c.fields);
            }
        }
    }
    jira.setRoutes({Route::json("PUT", "/rest/api/2/myself", 200, R"({"displayName":"A","emailAddress":"a@b.c"})")});
    const auto user = runTask(ProfileApiCalls::updateUserProfile("a@b.c", "A", "secret"));
    EXPECT_EQ(user.displayName, u"A"_qs);
    // The password never reaches the log file.
    for (const auto &record : logRecords())
        EXPECT_FALSE(record.contains(u"secret"_qs)) << record.toStdString();
}

} // namespace
