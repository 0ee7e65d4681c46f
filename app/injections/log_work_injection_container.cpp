#include "app/injections/log_work_injection_container.h"

#include "app/core/service_locator.h"
#include "app/injections/log_work_services.h"

namespace orvane {

namespace {

std::shared_ptr<LogWorkBloc> makeLogWorkBloc()
{
    auto &locator = ServiceLocator::instance();
    return std::make_shared<LogWorkBloc>(locator.get<GetTimeTrackingDataUsecase>(), locator.get<LogTimeUsecase>());
}

std::shared_ptr<GetTimeTrackingDataUsecase> makeGetTimeTrackingDataUsecase()
{
    return std::make_shared<GetTimeTrackingDataUsecase>(ServiceLocator::instance().get<LogWorkRepo>());
}

std::shared_ptr<LogTimeUsecase> makeLogTimeUsecase()
{
    return std::make_shared<LogTimeUsecase>(ServiceLocator::instance().get<LogWorkRepo>());
}

std::shared_ptr<LogWorkRepo> makeLogWorkRepo()
{
    return std::make_shared<LogWorkRepoImpl>(ServiceLocator::instance().get<LogWorkDataRepo>());
}

std::shared_ptr<LogWorkDataRepo> makeLogWorkDataRepo() { return std::make_shared<LogWorkDataRepo>(); }

} // namespace

void LogWorkInjectionContainer::registerLogWorkService()
{
    auto &locator = ServiceLocator::instance();
    if (locator.isRegistered<LogWorkBloc>())
        return;
    locator.registerFactory<LogWorkBloc>(&makeLogWorkBloc);
    locator.registerLazySingleton<GetTimeTrackingDataUsecase>(&makeGetTimeTrackingDataUsecase);
    locator.registerLazySingleton<LogTimeUsecase>(&makeLogTimeUsecase);
    locator.registerLazySingleton<LogWorkRepo>(&makeLogWorkRepo);
    locator.registerLazySingleton<LogWorkDataRepo>(&makeLogWorkDataRepo);
}

} // namespace orvane
