#pragma once

// Opens addresses with the system's default handler. Only http, https and
// mailto addresses are ever handed on; anything else is refused.

#include "engine/engine_api.h"

#include <QUrl>

namespace orvane::plugins {

enum class LaunchMode { PlatformDefault, ExternalApplication };

class UrlLauncherService : public engine::PluginService
{
public:
    static constexpr std::string_view kPluginName = "url_launcher";

    virtual bool canLaunch(const QUrl &url) const = 0;
    // False when the address is refused or no handler took it.
    virtual bool launch(const QUrl &url, LaunchMode mode = LaunchMode::PlatformDefault) = 0;
};

// The rule the launcher applies: a valid http or https address with a host, or a mailto address.
bool isLaunchableUrl(const QUrl &url);

} // namespace orvane::plugins
