#include "app/injections/injection_handler.h"

#include "app/injections/log_work_injection_container.h"

namespace orvane {

QCoro::Task<> InjectionHandler::setUp()
{
    LogWorkInjectionContainer::registerLogWorkService();
    co_return;
}

} // namespace orvane
