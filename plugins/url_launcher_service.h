#pragma once

// Opens addresses with the system's default handler. Only http, https and
// mailto addresses are handed on by launch; an application link only with the
// scheme its caller names, and a folder only as a file: URL of that folder.

#include "engine/engine_api.h"

#include <QString>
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
    // Opens a link of one application's own scheme, named by the caller for
    // this one call; any address of another scheme is refused.
    virtual bool launchAppLink(const QUrl &url, const QString &scheme)
    {
        Q_UNUSED(url);
        Q_UNUSED(scheme);
        return false;
    }
    // Shows a local folder in the file manager.
    virtual bool openFolder(const QString &path)
    {
        Q_UNUSED(path);
        return false;
    }
};

// The rule the launcher applies: a valid http or https address with a host, or a mailto address.
bool isLaunchableUrl(const QUrl &url);

} // namespace orvane::plugins
