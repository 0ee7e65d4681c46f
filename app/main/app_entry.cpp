// The application library's entry point, called by the engine once the host
// has registered its plug-ins.

#include "app/core/host_engine.h"
#include "plugins/window_manager_service.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(OrvanePlugin)

Q_LOGGING_CATEGORY(lcAppEntry, "orvane.app")

extern "C" Q_DECL_EXPORT int orvane_app_main(orvane::engine::Engine *engine, int argc, const char *const *argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv); // the application ignores its arguments
    if (!engine || !engine->view())
        return 1;
    orvane::setHostEngine(engine);

    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane"));

    QQuickView *view = engine->view();
    view->setSource(QUrl(QStringLiteral("qrc:/Orvane/main/Main.qml")));
    if (view->status() == QQuickView::Error) {
        for (const auto &e : view->errors())
            qCCritical(lcAppEntry).noquote() << e.toString();
        return 1;
    }

    if (auto *wm = engine->pluginAs<orvane::plugins::WindowManagerService>()) {
        wm->show();
        wm->focus();
    }
    return 0;
}
