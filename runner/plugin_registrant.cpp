#include "runner/plugin_registrant.h"

#include "engine/view_controller.h"
#include "plugins/plugin_table.h"

namespace orvane::runner {

void RegisterAllPlugins(engine::EngineImpl *engine)
{
    for (const auto &entry : plugins::pluginTable()) {
        if (entry.registerFn)
            entry.registerFn(engine->registrarForPlugin(QString::fromLatin1(entry.registrarName)));
    }
}

} // namespace orvane::runner
