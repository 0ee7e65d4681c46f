/*
 * Loads the application library, looks up its entry point and hands both to an engine that owns
 * the Quick view. Plug-ins reach the engine through registrars, which forward services and event
 * delegates into the engine's maps. The application is entered by run(), not by construction, so
 * plug-ins have to be registered and published before that call if the application is to find
 * them. Top-level window events travel the other way, from the controller through the engine to
 * the delegates.
 */
#include "engine/view_controller.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QQmlEngine>
#include <QQuickView>

Q_LOGGING_CATEGORY(lcEngine, "orvane.engine")

namespace orvane::engine {

// Holds no state beyond its name and a raw engine pointer. The engine owns its registrars, so a
// plug-in must not use one after the engine is destroyed.
class RegistrarImpl final : public PluginRegistrar
{
public:
    RegistrarImpl(EngineImpl *engine, QString name) : m_engine(engine), m_name(std::move(name)) {}

    QString name() const override { return m_name; }
    QQuickView *view() const override { return m_engine->view(); }
    QWindow *topLevelWindow() const override
    {
        QWindow *w = m_engine->view();
        // Climbs until a window has no parent; a null view skips the loop and yields null.
        while (w && w->parent())
            w = w->parent();
        return w;
    }
    void publish(std::shared_ptr<PluginService> service) override { m_engine->publish(m_name, std::move(service)); }
    int addTopLevelEventDelegate(std::function<bool(QEvent *)> delegate) override
    {
        return m_engine->addDelegate(std::move(delegate));
    }
    void removeTopLevelEventDelegate(int id) override { m_engine->removeDelegate(id); }

private:
    EngineImpl *m_engine;
    QString m_name;
};

ViewController::ViewController(int width, int height, const EngineProject &project)
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString libraryPath = EngineProject::resolve(project.aotLibraryPath, exeDir);

    auto library = std::make_unique<QLibrary>(libraryPath);
    if (!library->load()) {
        m_error = QStringLiteral("cannot load the application library %1: %2").arg(libraryPath, library->errorString());
        qCCritical(lcEngine).noquote() << m_error;
        // Leaving here keeps m_engine null, so view() returns null, handleTopLevelEvent() returns
        // false and m_error holds the reason.
        return;
    }
    const QByteArray entryName = project.entryPointName.empty()
                                     ? QByteArray(kDefaultEntryPoint)
                                     : QByteArray::fromStdString(project.entryPointName);
    // The cast checks nothing: the exported symbol must really have the AppEntryPoint signature.
    auto entry = reinterpret_cast<AppEntryPoint>(library->resolve(entryName.constData()));
    if (!entry) {
        m_error = QStringLiteral("the application library %1 has no entry point %2")
                      .arg(libraryPath, QString::fromLatin1(entryName));
        qCCritical(lcEngine).noquote() << m_error;
        return;
    }
    // The library moves into the engine along with entry, because that pointer is valid only while
    // the library stays loaded.
    m_engine = std::make_unique<EngineImpl>(width, height, entry, std::move(library), project.entryPointArguments);
}

ViewController::~ViewController() = default;

QQuickView *ViewController::view() const { return m_engine ? m_engine->view() : nullptr; }

bool ViewController::handleTopLevelEvent(QEvent *event) { return m_engine && m_engine->offerTopLevelEvent(event); }

void ViewController::forceRedraw()
{
    if (auto *v = view())
        v->update();
}

EngineImpl::EngineImpl(int width, int height, AppEntryPoint entry, std::unique_ptr<QLibrary> library,
                       std::vector<std::string> arguments)
    : m_view(std::make_unique<QQuickView>()), m_entry(entry), m_library(std::move(library)),
      m_arguments(std::move(arguments))
{
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->resize(width, height);
}

EngineImpl::~EngineImpl()
{
    // The view and its QML objects go before the library that holds their code.
    m_delegates.clear();
    // Services are released while the view still exists, since they may refer to it.
    m_services.clear();
    m_view.reset();
    // The library stays mapped: Qt may still run code of it while the process ends.
}

QQmlEngine *EngineImpl::qmlEngine() const { return m_view ? m_view->engine() : nullptr; }

PluginService *EngineImpl::plugin(std::string_view name) const
{
    // A string_view need not end in a null character, so its length is passed explicitly.
    auto it = m_services.find(QString::fromUtf8(name.data(), qsizetype(name.size())));
    return it == m_services.end() ? nullptr : it->second.get();
}

PluginRegistrar *EngineImpl::registrarForPlugin(const QString &name)
{
    // The lookup creates an empty slot for a new name. Asking again for the same name returns the
    // same registrar and adds no second entry to m_pluginOrder.
    auto &slot = m_registrars[name];
    if (!slot) {
        slot = std::make_unique<RegistrarImpl>(this, name);
        m_pluginOrder.push_back(name);
    }
    return slot.get();
}

bool EngineImpl::run()
{
    if (m_ran)
        return true;
    // Set before the entry point is called, so a nested call to run() cannot enter the application
    // again.
    m_ran = true;
    // The pointers borrow the strings in m_arguments, and the array itself dies when run()
    // returns. It has no null terminator, so the entry point must rely on argc.
    std::vector<const char *> argv;
    argv.reserve(m_arguments.size());
    for (const auto &a : m_arguments)
        argv.push_back(a.c_str());
    const int rc = m_entry(this, int(argv.size()), argv.data());
    if (rc != 0)
        qCCritical(lcEngine) << "the application's entry point failed with" << rc;
    return rc == 0;
}

bool EngineImpl::offerTopLevelEvent(QEvent *event)
{
    // Delegates may remove themselves while handling: walk a copy of the ids.
    std::vector<int> ids;
    ids.reserve(m_delegates.size());
    for (const auto &[id, fn] : m_delegates)
        ids.push_back(id);
    for (int id : ids) {
        // Looked up again because an earlier delegate may have removed this one. The first
        // delegate to return true ends the walk, and one added meanwhile waits for the next event.
        auto it = m_delegates.find(id);
        if (it != m_delegates.end() && it->second(event))
            return true;
    }
    return false;
}

void EngineImpl::reloadSystemFonts()
{
    // Fonts are read again on the next layout; the view repaints with them.
    if (m_view)
        m_view->update();
}

void EngineImpl::publish(const QString &name, std::shared_ptr<PluginService> service)
{
    // Publishing again under the same name replaces the earlier service and drops the engine's
    // share of it; raw pointers from plugin() do not keep it alive.
    m_services[name] = std::move(service);
}

int EngineImpl::addDelegate(std::function<bool(QEvent *)> delegate)
{
    // Ids count upwards, so a stale id does not remove a delegate added later.
    const int id = m_nextDelegateId++;
    m_delegates.emplace(id, std::move(delegate));
    return id;
}

void EngineImpl::removeDelegate(int id) { m_delegates.erase(id); }

} // namespace orvane::engine
