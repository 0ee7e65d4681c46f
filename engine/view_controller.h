#pragma once

#include "engine/engine_api.h"
#include "engine/engine_project.h"

#include <QLibrary>
#include <QLoggingCategory>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcEngine)

class QQmlEngine;
class QQuickView;

namespace orvane::engine {

class EngineImpl;

// Starts the engine for a project: the Qt Quick engine and view, and the
// application library with its entry point. When anything of that fails the
// controller has no engine and no view.
class ViewController
{
public:
    ViewController(int width, int height, const EngineProject &project);
    ~ViewController();
    ViewController(const ViewController &) = delete;
    ViewController &operator=(const ViewController &) = delete;

    EngineImpl *engine() const { return m_engine.get(); }
    QQuickView *view() const;
    // Why the engine could not start; empty when it did.
    const QString &error() const { return m_error; }

    // Offers an event of the top-level window to the plug-ins first; true when
    // one of them consumed it.
    bool handleTopLevelEvent(QEvent *event);

    void forceRedraw();

private:
    QString m_error;
    std::unique_ptr<EngineImpl> m_engine;
};

class RegistrarImpl;

class EngineImpl final : public Engine
{
public:
    EngineImpl(int width, int height, AppEntryPoint entry, std::unique_ptr<QLibrary> library,
               std::vector<std::string> arguments);
    ~EngineImpl() override;

    QQmlEngine *qmlEngine() const override;
    QQuickView *view() const override { return m_view.get(); }
    PluginService *plugin(std::string_view name) const override;
    QStringList pluginNames() const override { return m_pluginOrder; }

    // The registrar for one plug-in, created on first request.
    PluginRegistrar *registrarForPlugin(const QString &name);

    // Runs the application's entry point once; false when it reports a failure.
    bool run();
    bool hasRun() const { return m_ran; }

    bool offerTopLevelEvent(QEvent *event);
    void reloadSystemFonts();

    // For registrars.
    void publish(const QString &name, std::shared_ptr<PluginService> service);
    int addDelegate(std::function<bool(QEvent *)> delegate);
    void removeDelegate(int id);

private:
    std::unique_ptr<QQuickView> m_view;
    AppEntryPoint m_entry = nullptr;
    std::unique_ptr<QLibrary> m_library;
    std::vector<std::string> m_arguments;
    bool m_ran = false;

    std::map<QString, std::unique_ptr<RegistrarImpl>> m_registrars;
    std::map<QString, std::shared_ptr<PluginService>> m_services;
    QStringList m_pluginOrder;
    std::map<int, std::function<bool(QEvent *)>> m_delegates;
    int m_nextDelegateId = 1;
};

} // namespace orvane::engine
