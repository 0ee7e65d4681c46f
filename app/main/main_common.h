#pragma once

// The common start routine of every flavour. In this order: the engine
// binding (and the wiring of the app-wide services), the service locator, the
// window manager, the database key, the platform auto-updater, the flavour's configuration and
// theme, the saved locale, the client-certificate manager, the screen
// orientations, date formatting, and last the root view tree.
//
// A failing auto-updater or an unreadable saved locale is logged and the
// start-up goes on (the locale then is "en"); a failure of another awaited
// step ends the routine before the root view runs, and is logged.

#include "app/config_manager/flavor_config.h"

#include <QCoro/QCoroTask>

#include <QLoggingCategory>
#include <QString>

#include <functional>

class QQuickView;

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

namespace orvane {

// The steps of mainCommon; tests replace them to watch the order.
struct StartupSteps {
    std::function<void()> ensureBinding;
    std::function<QCoro::Task<>()> setUpInjections;
    std::function<QCoro::Task<>()> initWindowManager;
    // Where the database key comes from (DatabaseKeyGate), settled before
    // anything opens the database; none: the deployment's passphrase.
    std::function<QCoro::Task<>()> prepareDatabaseKey;
    std::function<QCoro::Task<>()> configureUpdater;
    std::function<void(const FlavorConfig &)> checkApp;
    std::function<QString()> readSavedLocale;
    std::function<void()> registerCertificatesManager;
    std::function<void()> allowOrientations;
    std::function<void()> initDateFormatting;
    std::function<void(const FlavorConfig &, const QString &savedLocale)> runRootView;
};

// The real steps. The root view tree goes into `view`, or into the host
// engine's view when it is null.
StartupSteps defaultStartupSteps(QQuickView *view = nullptr);

// The organisation, application name and version the configuration, data and
// cache folders are named after.
void setApplicationIdentity(const QString &version);

QCoro::Task<> mainCommon(FlavorConfig config, StartupSteps steps = defaultStartupSteps());

// Connects the app-wide services to each other: the preference wrapper's
// context, the language source of the translations, and the close path's
// last step (the preference store is written and the database worker's queue
// has finished before the process ends).
void wireAppWideServices();

// The work the close path awaits before the process ends.
QCoro::Task<> finishPendingWrites();

// The root view tree in `view`: the QML import path, fonts, controls style,
// icon providers and translations, then Main.qml with the flavour and the
// saved locale. False when the view could not be loaded.
bool runRootView(QQuickView *view, const FlavorConfig &config, const QString &savedLocale);
// The same in the host engine's view.
bool runRootView(const FlavorConfig &config, const QString &savedLocale);

// The root view's QML file.
inline constexpr const char *kRootViewUrl = "qrc:/Orvane/main/Main.qml";

} // namespace orvane
