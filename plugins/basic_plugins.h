#pragma once

#include "engine/engine_api.h"
#include "plugins/screen_service.h"
#include "plugins/sqlcipher_service.h"
#include "plugins/url_launcher_service.h"

#include <functional>

namespace orvane::plugins {

class ScreenPlugin final : public ScreenService
{
public:
    Display primaryDisplay() const override;
    QList<Display> allDisplays() const override;
    QPointF cursorScreenPoint() const override;
};

class UrlLauncherPlugin final : public UrlLauncherService
{
public:
    using Opener = std::function<bool(const QUrl &)>;
    // True when the desktop names a default handler for the scheme.
    using HandlerQuery = std::function<bool(const QString &scheme)>;
    // The opener hands an address to the system; tests give their own. The
    // default handler query asks xdg-mime.
    explicit UrlLauncherPlugin(Opener opener = {}, HandlerQuery handlerQuery = {});

    // Opening a mailto address always reports success here, so whether one
    // can be opened is asked of the desktop's handler table.
    bool canLaunch(const QUrl &url) const override;
    bool launch(const QUrl &url, LaunchMode mode) override;
    bool launchAppLink(const QUrl &url, const QString &scheme) override;
    bool openFolder(const QString &path) override;

private:
    Opener m_opener;
    HandlerQuery m_handlerQuery;
};

class SqlCipherPlugin final : public SqlCipherService
{
public:
    QString sqliteVersion() const override;
    QString cipherVersion() const override;
};

void registerScreenPlugin(engine::PluginRegistrar *registrar);
void registerUrlLauncherPlugin(engine::PluginRegistrar *registrar);
void registerSqlCipherPlugin(engine::PluginRegistrar *registrar);

} // namespace orvane::plugins
