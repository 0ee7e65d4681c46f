#include "plugins/plugin_table.h"

#include "plugins/auto_updater_plugin.h"
#include "plugins/basic_plugins.h"
#include "plugins/key_store_plugin.h"
#include "plugins/share_plugin.h"
#include "plugins/web_view_print_plugin.h"
#include "plugins/window_manager_plugin.h"

namespace orvane::plugins {

namespace {
// The order is the registration order. Kinds without a register function are
// listed for the record and not built:
//  - the web view is the engine's own; its plug-in prints the rendered page;
//  - audio playback, file drop, emoji picker, file selector, geolocation,
//    permissions, vector animations: each gets its service when the
//    screens that use it are built;
//  - connectivity status, picture-library saving, engine context for native code
//    and the clipboard extensions: the application never calls them;
//  - the Firebase core: the application never initialises it and its SDK does
//    not exist on this platform.
constexpr PluginEntry kTable[] = {
    {1, "audio_player", nullptr},
    {2, "auto_updater", &registerAutoUpdaterPlugin},
    {3, "connectivity", nullptr},
    {4, "file_drop", nullptr},
    {5, "emoji_picker", nullptr},
    {6, "file_selector", nullptr},
    {7, "firebase_core", nullptr},
    {8, "web_view", &registerWebViewPrintPlugin},
    {9, "picture_library", nullptr},
    {10, "geolocation", nullptr},
    {11, "engine_context", nullptr},
    {12, "permissions", nullptr},
    {13, "vector_animation", nullptr},
    {14, "screen", &registerScreenPlugin},
    {15, "share", &registerSharePlugin},
    {16, "sqlcipher", &registerSqlCipherPlugin},
    {17, "clipboard_extensions", nullptr},
    {18, "url_launcher", &registerUrlLauncherPlugin},
    {19, "window_manager", &registerWindowManagerPlugin},
    // The desktop's key store, which keeps the local database's key.
    {20, "key_store", &registerKeyStorePlugin},
};
} // namespace

std::span<const PluginEntry> pluginTable() { return kTable; }

} // namespace orvane::plugins
