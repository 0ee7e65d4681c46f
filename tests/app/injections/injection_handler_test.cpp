#include "app/core/service_locator.h"
#include "app/injections/injection_handler.h"
#include "app/injections/log_work_injection_container.h"
#include "app/injections/log_work_services.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

class InjectionHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override { ServiceLocator::instance().reset(); }
    void TearDown() override { ServiceLocator::instance().reset(); }
    ServiceLocator &locator() { return ServiceLocator::instance(); }
};

} // namespace

TEST_F(InjectionHandlerTest, lookUpsBeforeSetUpFail)
{
    EXPECT_THROW(locator().get<LogWorkBloc>(), std::logic_error);
    EXPECT_THROW(locator().get<LogTimeUsecase>(), std::logic_error);
}

TEST_F(InjectionHandlerTest, blocIsNewPerLookUpWhileUseCasesAndRepositoriesAreShared)
{
    runTask(InjectionHandler::setUp());

    const auto first = locator().get<LogWorkBloc>();
    const auto second = locator().get<LogWorkBloc>();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);

    const auto logTime = locator().get<LogTimeUsecase>();
    const auto timeTracking = locator().get<GetTimeTrackingDataUsecase>();
    EXPECT_EQ(locator().get<LogTimeUsecase>(), logTime);
    EXPECT_EQ(first->logTimeUsecase(), logTime);
    EXPECT_EQ(second->logTimeUsecase(), logTime);
    EXPECT_EQ(first->getTimeTrackingDataUsecase(), timeTracking);
    EXPECT_EQ(second->getTimeTrackingDataUsecase(), timeTracking);

    // One repository under its abstract type, over the one data source.
    const auto repo = locator().get<LogWorkRepo>();
    EXPECT_EQ(logTime->repo(), repo);
    EXPECT_EQ(timeTracking->repo(), repo);
    const auto *impl = dynamic_cast<const LogWorkRepoImpl *>(repo.get());
    ASSERT_NE(impl, nullptr);
    EXPECT_EQ(impl->dataRepo(), locator().get<LogWorkDataRepo>());
}

TEST_F(InjectionHandlerTest, aSecondSetUpKeepsTheSingletonsAlreadyBuilt)
{
    runTask(InjectionHandler::setUp());
    const auto logTime = locator().get<LogTimeUsecase>();
    const auto dataRepo = locator().get<LogWorkDataRepo>();

    runTask(InjectionHandler::setUp());
    LogWorkInjectionContainer::registerLogWorkService();

    EXPECT_EQ(locator().get<LogTimeUsecase>(), logTime);
    EXPECT_EQ(locator().get<LogWorkDataRepo>(), dataRepo);
    EXPECT_EQ(locator().get<LogWorkBloc>()->logTimeUsecase(), logTime);
}
