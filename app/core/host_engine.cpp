/*
 * Keeps one process-wide engine pointer, null until set and not owned.
 */
#include "app/core/host_engine.h"

namespace orvane {

namespace {
engine::Engine *g_engine = nullptr;
}

engine::Engine *hostEngine() { return g_engine; }
void setHostEngine(engine::Engine *engine) { g_engine = engine; }

} // namespace orvane
