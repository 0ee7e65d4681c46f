#pragma once

#include <QCoro/QCoroTask>

namespace orvane {

// Fills the process-wide service locator at start-up, before the root view.
class InjectionHandler
{
public:
    static QCoro::Task<> setUp();
};

} // namespace orvane
