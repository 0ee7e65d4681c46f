// A stand-in application library: shows nothing, records its arguments on the
// view so the host's tests can read them, and fails on request.

#include "engine/engine_api.h"

#include <QQuickView>
#include <QStringList>
#include <QVariant>

extern "C" Q_DECL_EXPORT int orvane_app_main(orvane::engine::Engine *engine, int argc, const char *const *argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromUtf8(argv[i]);
    engine->view()->setProperty("orvaneTestArguments", args);
    engine->view()->setProperty("orvaneTestPlugins", engine->pluginNames());
    return args.contains(QStringLiteral("--fail-start")) ? 3 : 0;
}

extern "C" Q_DECL_EXPORT int orvane_other_entry(orvane::engine::Engine *engine, int, const char *const *)
{
    engine->view()->setProperty("orvaneTestEntry", QStringLiteral("other"));
    return 0;
}
