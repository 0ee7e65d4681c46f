#pragma once

#include "engine/engine_api.h"

#include <span>

namespace orvane::plugins {

using RegisterFn = void (*)(engine::PluginRegistrar *);

// One kind of native plug-in, in the host's registration order.
struct PluginEntry {
    int number;                 // its place in the table
    const char *registrarName;  // the name the application looks it up by
    RegisterFn registerFn;      // null: listed, not built on this platform (see the table)
};

// Every plug-in kind the host knows, in registration order.
std::span<const PluginEntry> pluginTable();

} // namespace orvane::plugins
