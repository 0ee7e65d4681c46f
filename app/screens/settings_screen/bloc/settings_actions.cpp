#include "app/screens/settings_screen/bloc/settings_actions.h"

#include "app/app_util/qml_task_guard.h"
#include "app/screens/settings_screen/bloc/sign_out_watch.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/attachment_download/attachment_download.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core/json/json.h"
#include "app/local_data/local_database/app_database.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/local_data/local_database/watch_stream.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/network/app_service/api_types.h"
#include "app/network/extensions/notifications/notifications_api_calls.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/profile/profile_api_calls.h"

#include <QCoro/QCoroSignal>

#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QPointer>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcSettings, "orvane.settings")

namespace orvane::settings {

using local_data::SharedPreferenceWrapper;

namespace {

bool removeEntry(const QFileInfo &entry)
{
    if (entry.isSymLink())
        return true; // left in place, never followed
    if (entry.isDir())
        return QDir(entry.absoluteFilePath()).removeRecursively();
    if (entry.isFile())
        return QFile::remove(entry.absoluteFilePath());
    return true; // another kind of entry stays
}

QString text(const char *key, const char *fallback)
{
    return localization::AppLocalization::current()->text(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

// The stored accounts as they stand now: the first list the watch delivers.
// After a password change the count is read once rather than followed: the
// watched list is delivered again after every later write to the accounts
// table, and each delivery would open the sign-in or account-list page anew.
QCoro::Task<qsizetype> storedAccountCount()
{
    std::unique_ptr<local_data::WatchStream<User>> users = AppBlocValues::appDatabase().getAllUsers();
    if (!users->hasValue()) {
        local_data::WatchStreamBase *watch = users.get();
        co_await qCoro(watch, &local_data::WatchStreamBase::changed, std::chrono::seconds(30));
    }
    if (!users->hasValue() || users->error())
        throw std::runtime_error("the stored accounts could not be read");
    co_return users->latest().size();
}

QCoro::Task<QVariant> nothing() { co_return QVariant(); }

} // namespace

bool emptyDirectory(const QString &path, const EntryRemover &remove)
{
    const QDir folder(path);
    if (path.isEmpty() || !folder.exists())
        return false;
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        // A link is decided before anything reads through it.
        const bool removed = remove && !entry.isSymLink() ? remove(entry) : removeEntry(entry);
        if (!removed) {
            qCWarning(lcSettings).noquote() << u"a cached entry could not be deleted: "_s + entry.fileName();
            return false;
        }
    }
    return true;
}

QString passwordChangeCheck(const QString &current, const QString &newPassword, const QString &confirmation)
{
    if (current.isEmpty() || newPassword.isEmpty() || confirmation.isEmpty())
        return u"fillAllRequiredField"_s;
    if (current == newPassword)
        return u"theOldPasswordSimilar"_s;
    if (newPassword != confirmation)
        return u"theNewPassNotSameConfirmPass"_s;
    return u"confirmChangePassword"_s;
}

bool profileFieldMissing(const QString &name, const QString &email, const QString &password, bool isCloud)
{
    if (password.isEmpty())
        return true;
    return !isCloud && (name.isEmpty() || email.isEmpty());
}

QCoro::Task<> markSignedOut()
{
    // The files fetched for the account (opened attachments) go with it.
    if (const std::optional<network::ActiveAccount> account = network::CurrentAccount::get()) {
        try {
            const QString root = co_await AppBlocValues::directoriesModel().cachedFilesDirectory();
            const QString folder = root + u'/' + AttachmentDownload::accountFolderName(*account);
            if (QFileInfo::exists(folder) && !QDir(folder).removeRecursively())
                qCWarning(lcSettings) << "the account's cached files could not all be deleted";
        } catch (const std::exception &e) {
            qCWarning(lcSettings).noquote() << u"the cached-files folder is not there: "_s + QString::fromUtf8(e.what());
        }
    }
    if (const std::shared_ptr<const User> current = AppBlocValues::currentUser()) {
        auto signedOut = AppBlocValues::appDatabase().updateUserState(*current);
        co_await std::move(signedOut);
    }
    const QString caller = u"ManageAccountsScreen"_s;
    auto unregistered = network::NotificationsApiCalls::unregisterFromNotification(caller);
    co_await std::move(unregistered);
    // Nor does this process keep the credential: the account stays current
    // without it, and the shared client is made again without its header.
    if (const std::shared_ptr<const User> current = AppBlocValues::currentUser()) {
        auto forgotten = std::make_shared<User>(*current);
        forgotten->isLoggedIn = false;
        forgotten->authentication = std::nullopt;
        forgotten->tempoCloudAuthenticationToken = std::nullopt;
        AppBlocValues::setCurrentUser(std::move(forgotten));
        network::ApiService rebuilt;
    }
    SharedPreferenceWrapper::setIsLoggedIn(false);
}

QCoro::Task<> signOutAndLeave(bool pushAccounts)
{
    co_await markSignedOut();
    const qsizetype accounts = co_await storedAccountCount();
    leaveAfterSignOut(accounts, pushAccounts);
}

SettingsActions *SettingsActions::instance()
{
    static SettingsActions *actions = new SettingsActions();
    return actions;
}

SettingsActions *SettingsActions::create(QQmlEngine *, QJSEngine *)
{
    SettingsActions *actions = instance();
    QJSEngine::setObjectOwnership(actions, QJSEngine::CppOwnership);
    return actions;
}

QCoro::Task<QVariant> SettingsActions::runCleanUp()
{
    QString folder;
    try {
        folder = co_await AppBlocValues::directoriesModel().cachedFilesDirectory();
    } catch (const std::exception &e) {
        qCWarning(lcSettings).noquote() << u"the cached-files folder is not there: "_s + QString::fromUtf8(e.what());
        co_return QVariant(false);
    }
    if (!emptyDirectory(folder))
        co_return QVariant(false);
    CommonFunctions::showToast(text("cashedFilesDeleted", "Cached files deleted"));
    co_return QVariant(true);
}

QCoro::QmlTask SettingsActions::emptyApplicationDocumentsDirectory() { return qmlTaskFor(this, runCleanUp()); }

QCoro::Task<QVariant> SettingsActions::runSignOut()
{
    // Input typed and not saved anywhere in the app asks first.
    QCoro::Task<bool> asking = AppNavigator::askToDiscard();
    if (!co_await std::move(asking))
        co_return QVariant(false);
    SharedPreferenceWrapper::setLocationFields({});
    try {
        co_await markSignedOut();
    } catch (const std::exception &e) {
        qCWarning(lcSettings).noquote() << u"signing out failed: "_s + QString::fromUtf8(e.what());
        co_return QVariant(false);
    }
    // The settings page watches the accounts from here on.
    Q_EMIT instance()->signedOut();
    co_return QVariant(true);
}

QCoro::QmlTask SettingsActions::signOut() { return qmlTaskFor(this, runSignOut()); }

bool SettingsActions::showResolvedIssues() const
{
    try {
        return SharedPreferenceWrapper::getAccountForShowResolvedIsses();
    } catch (const std::exception &e) {
        qCWarning(lcSettings).noquote() << QString::fromUtf8(e.what());
        return true;
    }
}

bool SettingsActions::toggleShowResolvedIssues(bool shown)
{
    try {
        SharedPreferenceWrapper::setAccountForShowResolvedIssues(!shown);
    } catch (const std::exception &e) {
        // Without an account there is nothing to keep it for: the switch stays.
        qCWarning(lcSettings).noquote() << QString::fromUtf8(e.what());
        return shown;
    }
    return !shown;
}

QCoro::Task<QVariant> SettingsActions::runPasswordChange(QString current, QString newPassword)
{
    QPointer<SettingsActions> self(this);
    const std::shared_ptr<const User> account = AppBlocValues::currentUser();
    const QString baseUrl = account ? account->baseUrl.value_or(QString()) : QString();
    const QString username = account ? account->username.value_or(QString()) : QString();
    json::ObjectWriter body;
    body.add("password", newPassword);
    body.add("currentPassword", current);
    json::JsonValue passwords = std::move(body).build();
    QString error;
    try {
        auto request = network::ProfileApiCalls::updatePassword(baseUrl, username, std::move(passwords));
        co_await std::move(request);
    } catch (const network::CallbackError &e) {
        error = network::passwordNotChanged(e.text());
    } catch (const std::exception &e) {
        error = network::passwordNotChanged(network::failureWords(QString::fromUtf8(e.what())));
    }
    if (error.isEmpty()) {
        try {
            co_await signOutAndLeave(true);
        } catch (const std::exception &e) {
            qCWarning(lcSettings).noquote() << u"signing out after the password change failed: "_s +
                                                   QString::fromUtf8(e.what());
        }
    }
    if (self) {
        self->m_changingPassword = false;
        Q_EMIT self->changingPasswordChanged();
    }
    co_return QVariant(error);
}

QCoro::QmlTask SettingsActions::changePassword(const QString &current, const QString &newPassword)
{
    if (m_changingPassword)
        return nothing();
    m_changingPassword = true;
    Q_EMIT changingPasswordChanged();
    return qmlTaskFor(this, runPasswordChange(current, newPassword));
}

QVariantMap SettingsActions::profileValues() const
{
    const std::shared_ptr<const User> &user = AppBlocValues::currentUser();
    if (!user)
        return {};
    return {{u"displayName"_s, user->displayName.value_or(QString())},
            {u"emailAddress"_s, user->emailAddress.value_or(QString())},
            {u"signature"_s, user->signature.value_or(QString())},
            {u"avatarUrl"_s, user->avatarURL.value_or(QString())},
            {u"isCloud"_s, user->isCloud}};
}

bool SettingsActions::isProfileFieldMissing(const QString &name, const QString &email, const QString &password) const
{
    const std::shared_ptr<const User> &user = AppBlocValues::currentUser();
    return profileFieldMissing(name, email, password, user && user->isCloud);
}

void SettingsActions::storeSignature(const QString &signature) const
{
    const std::shared_ptr<const User> &user = AppBlocValues::currentUser();
    if (!user)
        return;
    User::Changes changes;
    changes.signature = signature;
    AppBloc::updateUserInfo(user->copyWith(changes));
}

} // namespace orvane::settings

#include "moc_settings_actions.cpp"
