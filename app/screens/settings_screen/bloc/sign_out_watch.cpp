#include "app/screens/settings_screen/bloc/sign_out_watch.h"

#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/app_database.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/local_data/local_database/watch_stream.h"
#include "app/app_util/navigation/app_navigator.h"

#include <QLoggingCategory>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_LOGGING_CATEGORY(lcSettings)

namespace orvane::settings {

void leaveAfterSignOut(qsizetype accounts, bool pushAccounts)
{
    static const QUrl validateUrlScreen(u"qrc:/Orvane/screens/login/view/ValidateURLScreen.qml"_s);
    static const QUrl manageAccountsScreen(u"qrc:/Orvane/screens/manage_accounts/view/ManageAccountsScreen.qml"_s);
    AppNavigator *navigator = AppNavigator::instance();
    if (accounts < 2)
        navigator->pushAndRemoveAllRoute(validateUrlScreen, {{u"showBack"_s, false}, {u"user"_s, QVariant()}});
    else if (pushAccounts)
        navigator->pushRoute(manageAccountsScreen, {{u"fromSettings"_s, false}});
    else
        navigator->pushAndRemoveAllRoute(manageAccountsScreen, {{u"fromSettings"_s, false}});
}

SignOutWatch::SignOutWatch(QObject *parent) : QObject(parent) {}

SignOutWatch::~SignOutWatch() = default;

void SignOutWatch::start()
{
    if (m_users)
        return;
    m_users = AppBlocValues::appDatabase().getAllUsers();
    connect(m_users.get(), &local_data::WatchStreamBase::changed, this, &SignOutWatch::onAccounts);
    Q_EMIT watchingChanged();
    if (m_users->hasValue())
        onAccounts();
}

void SignOutWatch::onAccounts()
{
    if (!m_users || !m_users->hasValue())
        return;
    if (m_users->error()) {
        qCWarning(lcSettings) << "the stored accounts could not be read after signing out";
        return;
    }
    const qsizetype accounts = m_users->latest().size();
    // Leaving removes the page that holds this watch: the navigation runs
    // after this handler has returned.
    QMetaObject::invokeMethod(
        AppNavigator::instance(), [accounts] { leaveAfterSignOut(accounts); }, Qt::QueuedConnection);
}

} // namespace orvane::settings

#include "moc_sign_out_watch.cpp"
