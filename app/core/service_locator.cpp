#include "app/core/service_locator.h"

namespace orvane {

ServiceLocator &ServiceLocator::instance()
{
    static ServiceLocator locator;
    return locator;
}

} // namespace orvane
