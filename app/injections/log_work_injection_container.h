#pragma once

namespace orvane {

// Registers the work-log services in the process-wide service locator.
class LogWorkInjectionContainer
{
public:
    // LogWorkBloc as a factory (a new bloc per look-up, built from the locator's
    // use cases); GetTimeTrackingDataUsecase, LogTimeUsecase, LogWorkRepo (a
    // LogWorkRepoImpl) and LogWorkDataRepo as lazy singletons. When LogWorkBloc
    // is already registered nothing changes, so singletons already built stay.
    static void registerLogWorkService();
};

} // namespace orvane
