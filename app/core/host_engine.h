#pragma once

// The engine the application runs in, as the host handed it to the entry
// point. Everything native (window, screens, URL launching, …) is reached
// through its plug-ins; tests set an engine of fakes.

#include "engine/engine_api.h"

namespace orvane {

engine::Engine *hostEngine();
void setHostEngine(engine::Engine *engine);

// The service of a plug-in, or null when the host has none.
template <class Service>
Service *hostPlugin()
{
    auto *e = hostEngine();
    return e ? e->pluginAs<Service>() : nullptr;
}

} // namespace orvane
