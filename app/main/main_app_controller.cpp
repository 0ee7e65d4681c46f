#include "app/main/main_app_controller.h"

#include "app/main/database_key_gate.h"

#include "app/bloc/app_bloc.h"
#include "app/core/coro.h"
#include "app/bloc/bloc_registry.h"
#include "app/update_manager/update_manager.h"

#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

QCoro::Task<> applyDirection() { co_await AppBloc::appIsRtl(); }

void startUpdateManagerCheck() { updates::UpdateManager::instance()->startCheckForUpdate(); }

MainAppController::UpdateCheck &updateCheck()
{
    static MainAppController::UpdateCheck check = &startUpdateManagerCheck;
    return check;
}

} // namespace

MainAppController::MainAppController(QObject *parent) : QObject(parent)
{
    // Taking the update manager configures it; the account it checks the
    // server add-on for is the current one.
    auto &environment = updates::UpdateManager::instance()->environment();
    if (!environment.currentAccount) {
        environment.currentAccount = []() -> std::optional<updates::AccountInfo> {
            const auto &user = AppBlocValues::currentUser();
            if (!user)
                return std::nullopt;
            return updates::AccountInfo{user->isCloud};
        };
    }
}

MainAppController::~MainAppController() = default;

void MainAppController::setFlavor(const QString &flavor)
{
    if (m_flavor == flavor)
        return;
    m_flavor = flavor;
    Q_EMIT flavorChanged();
}

void MainAppController::setSavedLocale(const QString &locale)
{
    if (m_savedLocale == locale)
        return;
    m_savedLocale = locale;
    Q_EMIT savedLocaleChanged();
}

void MainAppController::componentComplete()
{
    // Without the database's key nothing reads the accounts: the key-store
    // screen shows until the key comes or the user starts with a new store.
    // While the key is being taken (the key store may be waiting for the
    // user to unlock it) nothing reads the accounts either.
    auto *gate = DatabaseKeyGate::instance();
    const auto ready = [gate] { return gate->state() != DatabaseKeyGate::State::Unavailable && !gate->busy(); };
    if (ready()) {
        start();
        return;
    }
    const auto startWhenReady = [this, ready] {
        if (ready())
            start();
    };
    connect(gate, &DatabaseKeyGate::stateChanged, this, startWhenReady);
    connect(gate, &DatabaseKeyGate::busyChanged, this, startWhenReady);
}

void MainAppController::setUpdateCheck(UpdateCheck check)
{
    updateCheck() = check ? std::move(check) : UpdateCheck(&startUpdateManagerCheck);
}

void MainAppController::start()
{
    if (m_started)
        return;
    m_started = true;
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                &MainAppController::onApplicationStateChanged);
    m_appBloc = BlocRegistry::instance()->appBloc();
    connect(m_appBloc, &bloc::BlocBase::stateChanged, this, &MainAppController::onAppStateChanged);
    Q_EMIT started();
    m_appBloc->add(ReadUser{FlavorConfig{m_flavor}});
    // The saved language's direction, until the language bloc applies the language.
    runDetached(applyDirection(), u"reading the saved language's direction"_s);
}

bool MainAppController::inFirstTime() const
{
    return m_appBloc && std::holds_alternative<FirstTime>(m_appBloc->state());
}

void MainAppController::onAppStateChanged()
{
    if (!inFirstTime())
        updateCheck()();
}

void MainAppController::onApplicationStateChanged(Qt::ApplicationState state)
{
    // The window's first activation comes while the splash shows: the first
    // app state runs the check then.
    if (state == Qt::ApplicationActive && m_appBloc && !inFirstTime()
        && !std::holds_alternative<AppStateInitial>(m_appBloc->state()))
        updateCheck()();
}

} // namespace orvane

#include "moc_main_app_controller.cpp"
