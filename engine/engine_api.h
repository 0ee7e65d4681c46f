#pragma once

// What the application library and the plug-ins see of the engine. Everything
// here is an abstract interface, so the application library links nothing of
// the host: it reaches the engine and the plug-ins through these vtables.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string_view>

class QEvent;
class QQmlEngine;
class QQuickView;
class QWindow;

namespace orvane::engine {

// The base of every service a plug-in publishes. A service type names itself:
//   static constexpr std::string_view kPluginName = "window_manager";
class PluginService
{
public:
    virtual ~PluginService() = default;
};

// Handed to a plug-in's registration entry: the plug-in's view of the engine.
class PluginRegistrar
{
public:
    virtual ~PluginRegistrar() = default;

    // The registrar's name (the plug-in's name).
    virtual QString name() const = 0;
    // The engine's view; null once the engine is gone.
    virtual QQuickView *view() const = 0;
    // The top-level window that carries the view (the view itself when it has no parent).
    virtual QWindow *topLevelWindow() const = 0;
    // Publishes the plug-in's service under the registrar's name.
    virtual void publish(std::shared_ptr<PluginService> service) = 0;
    // The delegate sees every event of the top-level window before the window
    // does; returning true consumes the event. Returns an id for removal.
    virtual int addTopLevelEventDelegate(std::function<bool(QEvent *)> delegate) = 0;
    virtual void removeTopLevelEventDelegate(int id) = 0;
};

class Engine
{
public:
    virtual ~Engine() = default;

    virtual QQmlEngine *qmlEngine() const = 0;
    virtual QQuickView *view() const = 0;
    // The service published under `name`, or null.
    virtual PluginService *plugin(std::string_view name) const = 0;
    // Names of the registered plug-ins, in registration order.
    virtual QStringList pluginNames() const = 0;

    template <class Service>
    Service *pluginAs() const
    {
        return static_cast<Service *>(plugin(Service::kPluginName));
    }
};

// The application library's entry point: called once, after the plug-ins are
// registered, with the command-line arguments (UTF-8, program name dropped).
// A non-zero result means the application could not start.
using AppEntryPoint = int (*)(Engine *engine, int argc, const char *const *argv);

inline constexpr const char *kDefaultEntryPoint = "orvane_app_main";

} // namespace orvane::engine
