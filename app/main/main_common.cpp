#include "app/main/main_common.h"
#include "app/screens/issue_list_and_issue_details_screen/bloc/two_pane_issues_controller.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/video_thumbnailer/video_thumbnailer.h"
#include "app/app_localization/asset_bundle.h"
#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/certificates_manager/certificates_manager.h"
#include "app/core/coro.h"
#include "app/core/exception_text.h"
#include "app/core/host_engine.h"
#include "app/core_widgets/icons/icon_image_providers.h"
#include "app/injections/injection_handler.h"
#include "app/local_data/local_database/app_database.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/main/app_recovery_ui.h"
#include "app/main/database_key_gate.h"
#include "app/main/platform_flags.h"
#include "app/screens/tempo_time_sheets_screen/log_time/view/log_tempo_time_home_page.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/tempo_home_pages.h"
#include "app/screens/board_screen/bloc/board_home_pages.h"
#include "app/screens/asset_management/objects_list_screen/view/objects_list_pages.h"
#include "app/screens/asset_management/object_schemas_list_screen/view/assets_home_pages.h"
#include "app/screens/backlog_screen/bloc/backlog_home_pages.h"
#include "app/screens/board_list_screen/bloc/board_list_bloc.h"
#include "app/screens/home_screen/bloc/list_home_pages.h"
#include "app/theme_manager/app_fonts.h"
#include "app/theme_manager/controls_style.h"
#include "app/update_manager/update_manager.h"
#include "app/window_manager/desktop_window_manager.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickView>

#include <exception>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcStartup, "orvane.startup")

namespace orvane {

using local_data::SharedPreferenceWrapper;

namespace {

std::optional<QString> savedLocaleOrNone()
{
    try {
        return SharedPreferenceWrapper::getLocale();
    } catch (const std::exception &e) {
        qCWarning(lcStartup) << "the saved locale cannot be read:" << e.what();
        return std::nullopt;
    }
}

} // namespace

void wireAppWideServices()
{
    SharedPreferenceWrapper::setContext({
        []() -> std::optional<User> {
            const auto &user = AppBlocValues::currentUser();
            return user ? std::optional<User>(*user) : std::nullopt;
        },
        []() -> std::optional<QString> {
            const auto &config = AppBlocValues::activeConfig();
            return config ? std::optional<QString>(config->defaultLanguage) : std::nullopt;
        },
        []() -> local_data::AppDatabase * { return &AppBlocValues::appDatabase(); },
    });
    localization::AppLocalization::setLanguageSource([] {
        const auto &config = AppBlocValues::activeConfig();
        return localization::LanguageSource{
            savedLocaleOrNone(), config ? std::optional<QString>(config->defaultLanguage) : std::nullopt};
    });
    window_manager::DesktopWindowManager::setShutdownStep(&finishPendingWrites);
    wireToastAndRecoverySeams();
    tempo::registerLogTempoTimeHomePage();
    tempo::TempoHomePages::registerPages();
    // Issue lists on wide windows open beside the details of their selected issue.
    issue_list::TwoPaneIssuesController::registerWideOpener();
    board::BoardHomePages::registerPages();
    backlog::BacklogHomePages::registerPages();
    board_list::BoardListBloc::registerPages();
    objects_list::ObjectsListPages::registerPages();
    object_schemas::AssetsHomePages::registerPages();
    // The filter, project and dashboard lists and the single dashboard.
    home::registerListHomePages();
}

QCoro::Task<> finishPendingWrites()
{
    try {
        local_data::PreferenceStore::instance().flush();
    } catch (const std::exception &e) {
        qCWarning(lcStartup) << "the preference store could not be written:" << e.what();
    }
    if (AppBlocValues::hasAppDatabase()) {
        // The worker runs its queue in order: this no-op completes after
        // every write queued before it.
        // The work and its arguments named first: temporaries inside the
        // co_await expression corrupt the frame under GCC 12.
        std::function<int(local_data::SqliteConnection &)> probe = [](local_data::SqliteConnection &) { return 0; };
        QCoro::Task<int> opening = AppBlocValues::appDatabase().run<int>(std::move(probe), QStringList());
        co_await std::move(opening);
    }
}

void setApplicationIdentity(const QString &version)
{
    QCoreApplication::setOrganizationName(u"Orvane"_s);
    QCoreApplication::setApplicationName(u"Orvane"_s);
    QCoreApplication::setApplicationVersion(version);
}

bool runRootView(const FlavorConfig &config, const QString &savedLocale)
{
    engine::Engine *host = hostEngine();
    QQuickView *view = host ? host->view() : nullptr;
    if (!view) {
        qCCritical(lcStartup) << "the host has no view to run the root view in";
        return false;
    }
    return runRootView(view, config, savedLocale);
}

bool runRootView(QQuickView *view, const FlavorConfig &config, const QString &savedLocale)
{
    if (!view)
        return false;
    QQmlEngine *engine = view->engine();
    // The module's qmldir and QML files live at qrc:/Orvane.
    engine->addImportPath(u"qrc:/"_s);
    const theme::FontLoadResult fonts = theme::AppFonts::load(AssetBundle::root());
    for (const QString &error : std::as_const(fonts.errors))
        qCWarning(lcStartup).noquote() << error;
    theme::ControlsStyle::apply();
    // Before any page makes a player: Qt keeps the media back end it first took.
    VideoThumbnailer::chooseMediaBackend();
    icons::registerIconProviders(engine);
    localization::AppLocalization::reload();

    view->setInitialProperties({{u"flavor"_s, config.flavor}, {u"savedLocale"_s, savedLocale}});
    view->setSource(QUrl(QString::fromLatin1(kRootViewUrl)));
    if (view->status() == QQuickView::Error) {
        for (const auto &error : view->errors())
            qCCritical(lcStartup).noquote() << error.toString();
        return false;
    }
    return true;
}

StartupSteps defaultStartupSteps(QQuickView *view)
{
    StartupSteps steps;
    steps.ensureBinding = [] {
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            throw std::runtime_error("the application runs without a GUI application object");
        wireAppWideServices();
    };
    steps.setUpInjections = &InjectionHandler::setUp;
    steps.initWindowManager = &window_manager::DesktopWindowManager::init;
    steps.prepareDatabaseKey = [] { return DatabaseKeyGate::instance()->prepare(); };
    steps.configureUpdater = [] { return updates::configurePlatformUpdater(); };
    steps.checkApp = &AppBloc::checkApp;
    steps.readSavedLocale = &SharedPreferenceWrapper::getLocale;
    steps.registerCertificatesManager = &CertificatesManager::registerInstance;
    // A desktop window has no orientation to allow.
    steps.allowOrientations = [] {};
    // Qt's locale data is built in: nothing to load before dates are formatted.
    steps.initDateFormatting = [] {};
    if (view) {
        steps.runRootView = [target = QPointer<QQuickView>(view)](const FlavorConfig &config, const QString &locale) {
            if (!target)
                qCCritical(lcStartup) << "the view for the root view tree is gone";
            else
                runRootView(target.data(), config, locale);
        };
    } else {
        steps.runRootView = [](const FlavorConfig &config, const QString &locale) { runRootView(config, locale); };
    }
    return steps;
}

QCoro::Task<> mainCommon(FlavorConfig config, StartupSteps steps)
{
    try {
        steps.ensureBinding();
        co_await steps.setUpInjections();
        if (PlatformFlags::isDesktop())
            co_await steps.initWindowManager();
        // The key store may wait for the user to unlock it: the window comes
        // up meanwhile and says so (Main.qml), and nothing reads the database
        // before the key is settled (MainAppController).
        if (steps.prepareDatabaseKey)
            runDetached(steps.prepareDatabaseKey(), u"preparing the database key"_s);
    } catch (...) {
        qCCritical(lcStartup).noquote() << "start-up failed:" << exceptionText(std::current_exception());
        co_return;
    }

    try {
        co_await steps.configureUpdater();
    } catch (...) {
        qCWarning(lcStartup).noquote() << "the auto-updater could not be set up:" << exceptionText(std::current_exception());
    }

    (void)PlatformFlags::isMobile(); // nothing further for a desktop build

    QString savedLocale = u"en"_s;
    try {
        steps.checkApp(config);
        try {
            const QString locale = steps.readSavedLocale();
            if (!locale.isEmpty())
                savedLocale = locale;
        } catch (...) {
            qCWarning(lcStartup).noquote() << "the saved locale cannot be read, starting in English:"
                                           << exceptionText(std::current_exception());
        }
        steps.registerCertificatesManager();
        steps.allowOrientations();
        steps.initDateFormatting();
    } catch (...) {
        qCCritical(lcStartup).noquote() << "start-up failed:" << exceptionText(std::current_exception());
        co_return;
    }
    steps.runRootView(config, savedLocale);
}

} // namespace orvane
