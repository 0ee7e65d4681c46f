#include "app/bloc/app_bloc_values.h"
#include "app/config_manager/types/brindle_config_type.h"
#include "app/config_manager/types/desktop_config_type.h"
#include "app/enum/home_page_selection.h"
#include "app/enum/page_state.h"
#include "app/local_data/local_database/app_database.h"
#include "tests/support/test_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

class AppBlocValuesTest : public ::testing::Test
{
protected:
    void SetUp() override { AppBlocValues::resetForTests(); }
    void TearDown() override { AppBlocValues::resetForTests(); }
};

// Reads the values and enumerations as views do.
const char *const kProbe = R"(
import QtQml
import Orvane

QtObject {
    property bool rtl: AppBlocValues.isRightToLeft
    property bool hasConfig: AppBlocValues.hasActiveConfig
    property string brand: AppBlocValues.activeConfig.brandKey
    property bool canEditSiteUrl: AppBlocValues.activeConfig.canEditSiteUrl
    property bool offersSso: AppBlocValues.activeConfig.loginType === LoginType.SSO
                             || AppBlocValues.activeConfig.loginType === LoginType.BOTH
    property var userId: AppBlocValues.currentUserId
    property bool loggedIn: AppBlocValues.localUserState === LocalUserState.IsLoggedIn
    property string timeZone: AppBlocValues.jiraTimeZone
    property int singleBoard: HomePageSelection.SingleBoard
    property int loaded: PageState.LOADED
}
)";

} // namespace

TEST_F(AppBlocValuesTest, startingValues)
{
    EXPECT_EQ(AppBlocValues::currentUser(), nullptr);
    EXPECT_FALSE(AppBlocValues::hasCurrentUser());
    EXPECT_FALSE(AppBlocValues::currentUserId().has_value());
    EXPECT_FALSE(AppBlocValues::localUserState().has_value());
    EXPECT_FALSE(AppBlocValues::activeConfig().has_value());
    EXPECT_FALSE(AppBlocValues::isRightToLeft());
    EXPECT_FALSE(AppBlocValues::jiraTimeZone().has_value());
    EXPECT_EQ(&AppBlocValues::configManager(), &ConfigManager::instance());
    EXPECT_EQ(&AppBlocValues::dateTimeManager(), &DateTimeManager::instance());
}

TEST_F(AppBlocValuesTest, writesNotifyOnlyOnChange)
{
    AppBlocValues *object = AppBlocValues::instance();
    QSignalSpy rtl(object, &AppBlocValues::isRightToLeftChanged);
    QSignalSpy config(object, &AppBlocValues::activeConfigChanged);
    QSignalSpy userId(object, &AppBlocValues::currentUserIdChanged);

    AppBlocValues::setIsRightToLeft(true);
    AppBlocValues::setIsRightToLeft(true);
    AppBlocValues::setActiveConfig(DesktopConfigType::instance().getConfiguration());
    AppBlocValues::setActiveConfig(DesktopConfigType::instance().getConfiguration());
    AppBlocValues::setCurrentUserId(7);
    AppBlocValues::setCurrentUserId(7);
    AppBlocValues::setCurrentUserId(0);

    EXPECT_EQ(rtl.count(), 1);
    EXPECT_EQ(config.count(), 1);
    EXPECT_EQ(userId.count(), 2);
    EXPECT_EQ(AppBlocValues::currentUserId(), 0);
}

TEST_F(AppBlocValuesTest, qmlSeesTheValuesAndFollowsTheirChanges)
{
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    component.setData(kProbe, QUrl(u"qrc:/probe/AppValuesProbe.qml"_s));
    std::unique_ptr<QObject> probe(component.create());
    ASSERT_TRUE(probe) << component.errorString().toStdString();

    EXPECT_FALSE(probe->property("rtl").toBool());
    EXPECT_FALSE(probe->property("hasConfig").toBool());
    EXPECT_FALSE(probe->property("userId").isValid());
    EXPECT_FALSE(probe->property("loggedIn").toBool());
    EXPECT_EQ(probe->property("timeZone").toString(), QString());
    EXPECT_EQ(probe->property("singleBoard").toInt(), static_cast<int>(HomePageSelection::SingleBoard));
    EXPECT_EQ(probe->property("loaded").toInt(), static_cast<int>(PageState::LOADED));

    AppBlocValues::setIsRightToLeft(true);
    AppBlocValues::setActiveConfig(BrindleConfigType::instance().getConfiguration());
    AppBlocValues::setCurrentUserId(12);
    AppBlocValues::setLocalUserState(LocalUserState::IsLoggedIn);
    AppBlocValues::setJiraTimeZone(u"Europe/Riga"_s);

    EXPECT_TRUE(probe->property("rtl").toBool());
    EXPECT_TRUE(probe->property("hasConfig").toBool());
    EXPECT_EQ(probe->property("brand").toString(), u"brindle"_s);
    EXPECT_FALSE(probe->property("canEditSiteUrl").toBool());
    EXPECT_FALSE(probe->property("offersSso").toBool());
    EXPECT_EQ(probe->property("userId").toLongLong(), 12);
    EXPECT_TRUE(probe->property("loggedIn").toBool());
    EXPECT_EQ(probe->property("timeZone").toString(), u"Europe/Riga"_s);

    AppBlocValues::setActiveConfig(ConfigManager::prepareService(FlavorType::vlm).getConfiguration());
    EXPECT_TRUE(probe->property("offersSso").toBool());
}

// The default database closes when the application object goes (its worker
// thread must not outlive Qt's globals); a job queued before the close still
// runs, and the next read opens the database again.
TEST(AppDatabaseLifetime, closingRunsTheQueuedJobsAndTheNextReadOpensItAgain)
{
    using orvane::AppBlocValues;
    auto ran = std::make_shared<std::atomic<bool>>(false);
    QCoro::Task<int> queued = AppBlocValues::appDatabase().run<int>([ran](orvane::local_data::SqliteConnection &) {
        ran->store(true);
        return 1;
    });
    ASSERT_TRUE(AppBlocValues::hasAppDatabase());
    AppBlocValues::closeAppDatabase();
    EXPECT_TRUE(ran->load());
    EXPECT_FALSE(AppBlocValues::hasAppDatabase());

    const int answer = orvane::test::runTask(
        AppBlocValues::appDatabase().run<int>([](orvane::local_data::SqliteConnection &) { return 7; }));
    EXPECT_EQ(answer, 7);
    AppBlocValues::closeAppDatabase();
}
