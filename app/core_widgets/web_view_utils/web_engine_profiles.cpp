#include "app/core_widgets/web_view_utils/web_engine_profiles.h"

#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QString>

#include <dlfcn.h>

Q_LOGGING_CATEGORY(lcWebEngineModule, "orvane.webview.engine")

namespace orvane::webview {

namespace {

// The folder of the library this code is in (app.so, wherever the program
// that loaded it lives).
QString ownFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&webEngineProfiles), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

WebEngineProfiles *load()
{
    QLibrary module(ownFolder() + QStringLiteral("/web_engine.so"));
    if (!module.load()) {
        qCWarning(lcWebEngineModule).noquote() << "the browser engine module does not load:" << module.errorString();
        return nullptr;
    }
    auto *entry = reinterpret_cast<OrvaneWebEngineProfilesEntry *>(module.resolve("orvane_web_engine_profiles"));
    if (!entry) {
        qCWarning(lcWebEngineModule).noquote() << "the browser engine module has no entry point:" << module.fileName();
        return nullptr;
    }
    // Stays loaded for the life of the process.
    return entry();
}

} // namespace

WebEngineProfiles *webEngineProfiles()
{
    static WebEngineProfiles *const profiles = load();
    return profiles;
}

} // namespace orvane::webview
