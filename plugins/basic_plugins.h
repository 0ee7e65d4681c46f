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
    // The opener hands an address to the system; tests give their own.
    explicit UrlLauncherPlugin(Opener opener = {});

    bool canLaunch(const QUrl &url) const override;
    bool launch(const QUrl &url, LaunchMode mode) override;

private:
    Opener m_opener;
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
