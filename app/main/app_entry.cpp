// The application library's entry point, called by the engine once the host
// has registered its plug-ins. It starts the desktop flavour and returns; the
// start routine goes on in the event loop and the window manager shows the
// window once its bounds are restored.

#include "app/core/coro.h"
#include "app/core/host_engine.h"
#include "app/main/main_common.h"

#include <QCoreApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(OrvanePlugin)

extern "C" Q_DECL_EXPORT int orvane_app_main(orvane::engine::Engine *engine, int argc, const char *const *argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv); // the application ignores its arguments
    if (!engine || !engine->view())
        return 1;
    orvane::setHostEngine(engine);

    orvane::setApplicationIdentity(QStringLiteral(ORVANE_VERSION));

    orvane::runDetached(orvane::mainCommon(orvane::FlavorConfig{QStringLiteral("desktop")},
                                           orvane::defaultStartupSteps(engine->view())),
                        QStringLiteral("starting the application"));
    return 0;
}
