#pragma once

namespace orvane::engine {
class EngineImpl;
}

namespace orvane::runner {

// Registers every built plug-in with the engine, in the table's order.
void RegisterAllPlugins(engine::EngineImpl *engine);

} // namespace orvane::runner
