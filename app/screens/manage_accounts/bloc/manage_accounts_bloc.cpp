/*
 * Keeps the list of stored accounts for a view and carries out switching and deleting. A load
 * opens a database watch, fills the model from its first rows and lets later changes flow in
 * through watchChanged. Switching and deleting run as detached coroutines that post events back to
 * the bloc, so state changes still go through its handlers. The model, the watch and the current
 * state are shared by all these paths, which is why they are checked again after a wait.
 */
#include "app/screens/manage_accounts/bloc/manage_accounts_bloc.h"

#include "app/analytics/analytics_manager.h"
#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/core/exception_text.h"
#include "app/local_data/local_database/app_database.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/create_screen/bloc/create_screen_bloc.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "app/screens/settings_screen/bloc/settings_bloc.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcManageAccounts, "orvane.accounts")

using namespace Qt::Literals::StringLiterals;

namespace orvane::manage_accounts {

using local_data::SharedPreferenceWrapper;
using local_data::User;

namespace {

// Runs `write` with the account's per-account keys: the store names them by
// the current account, so the deleted account stands in while they are written.
template <class F>
void withAccountKeys(const User &user, F &&write)
{
    const std::shared_ptr<const User> current = AppBlocValues::currentUser();
    AppBlocValues::setCurrentUser(std::make_shared<const User>(user));
    try {
        write();
    } catch (const std::exception &e) {
        qCWarning(lcManageAccounts).noquote() << "clearing the account's choices failed:" << e.what();
    }
    AppBlocValues::setCurrentUser(current);
}

void clearFormChoices()
{
    SharedPreferenceWrapper::setRecentProject(QString());
    SharedPreferenceWrapper::setRecentIssueType(QString());
    SharedPreferenceWrapper::setLocationFields({});
}

} // namespace

// ---- list model ----

QVariant ManageAccountsListModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes that are out of range or have a parent, so the row lookup below cannot fail.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const User &u = m_rows.at(index.row());
    switch (role) {
    case UserIdRole:
        return u.userId ? QVariant(*u.userId) : QVariant();
    case EmailRole:
        return u.emailAddress.value_or(QString());
    case SiteRole:
        return siteOf(u);
    case AvatarUrlRole:
        return u.avatarURL.value_or(QString());
    case IsLoggedInRole:
        return u.isLoggedIn;
    case IsCurrentRole:
        // An account without an id is never the current one.
        return u.userId.has_value() && u.userId == AppBlocValues::currentUserId();
    default:
        return {};
    }
}

QHash<int, QByteArray> ManageAccountsListModel::roleNames() const
{
    return {{UserIdRole, "userId"},     {EmailRole, "emailAddress"},     {SiteRole, "site"},
            {AvatarUrlRole, "avatarUrl"}, {IsLoggedInRole, "isLoggedIn"}, {IsCurrentRole, "isCurrent"}};
}

// A custom domain goes before the base URL; an empty one counts as none.
QString ManageAccountsListModel::siteOf(const User &user)
{
    const QString custom = user.cloudCustomDomainUrl.value_or(QString());
    return custom.isEmpty() ? user.baseUrl.value_or(QString()) : custom;
}

void ManageAccountsListModel::setUsers(QList<User> users)
{
    // Accounts with a valid time come first, newest on top: no time, 1 May and 3 May end up as 3
    // May, 1 May, no time. The validity test has to precede the comparison to keep the undated
    // ones last.
    std::stable_sort(users.begin(), users.end(), [](const User &a, const User &b) {
        const QDateTime ta = a.timeDate.value_or(QDateTime());
        const QDateTime tb = b.timeDate.value_or(QDateTime());
        if (ta.isValid() != tb.isValid())
            return ta.isValid();
        return ta > tb;
    });
    // Worked out before the rows are replaced, but announced after the reset, so that listeners
    // already read the new count.
    const bool countChanges = users.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(users);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void ManageAccountsListModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

std::optional<User> ManageAccountsListModel::user(qint64 userId) const
{
    // Rows without an id match no number. The caller gets a copy, which stays valid when setUsers
    // replaces the rows.
    for (const User &u : m_rows)
        if (u.userId == userId)
            return u;
    return std::nullopt;
}

// ---- bloc ----

ManageAccountsBloc::ManageAccountsBloc(QObject *parent) : Bloc(ManageAccountsInitial{}, parent)
{
    // Restarting applies per event type, so loads started by different types, or by a delete, can
    // still overlap. load settles that by comparing watches.
    on<RequestAllUsers>(&ManageAccountsBloc::onRequestAllUsers, bloc::Transformer::Restartable);
    on<HideBackBtn>(&ManageAccountsBloc::onHideBackBtn, bloc::Transformer::Restartable);
    on<SetManageAccountState>(&ManageAccountsBloc::onSetState);
    on<DeleteUser>(&ManageAccountsBloc::onDeleteUser);
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::manageAccountsPage);
    publishInitial();
}

ManageAccountsBloc::~ManageAccountsBloc() = default;

QVariantMap ManageAccountsBloc::toMap(const ManageAccountsState &state) const
{
    QVariantMap map;
    // A state type added to the variant falls into the last branch and compiles there just if it
    // has a message, so it needs a branch of its own.
    std::visit(
        [&map](const auto &s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, ManageAccountsInitial>) {
                map[u"kind"_s] = u"ManageAccountsInitial"_s;
            } else if constexpr (std::is_same_v<S, ManageAccountsLoading>) {
                map[u"kind"_s] = u"ManageAccountsLoading"_s;
            } else if constexpr (std::is_same_v<S, ManageAccountsUsersLoaded>) {
                map[u"kind"_s] = u"ManageAccountsUsersLoaded"_s;
                map[u"showBack"_s] = s.showBack;
            } else if constexpr (std::is_same_v<S, ManageAccountsSwitchLoading>) {
                map[u"kind"_s] = u"ManageAccountsSwitchLoading"_s;
                map[u"showBack"_s] = s.loaded.showBack;
                map[u"switchingUserId"_s] = s.userId;
            } else {
                map[u"kind"_s] = u"ManageAccountsError"_s;
                map[u"message"_s] = s.message;
            }
        },
        state);
    return map;
}

// Both load events and a finished delete end up here; they differ in showBack alone.
QCoro::Task<> ManageAccountsBloc::load(bool showBack, bloc::Emitter<ManageAccountsState> emitter)
{
    auto self = guard(this);
    emitter(ManageAccountsInitial{});
    emitter(ManageAccountsLoading{});
    m_model.setLoading(true);
    try {
        m_watch = AppBlocValues::appDatabase().getAllUsers();
        connect(m_watch.get(), &local_data::WatchStreamBase::changed, this, &ManageAccountsBloc::watchChanged);
        // Kept to recognise this load after the wait, when m_watch may already belong to a newer
        // one.
        auto *watch = m_watch.get();
        const QList<User> first = co_await watch->first();
        // A later load replaced the watch: that load reports.
        if (!self || watch != m_watch.get())
            co_return;
        // first() hands its rows over (the watch's own copy is then empty
        // until its next run), so the list is filled from them alone.
        m_model.setUsers(first);
        m_model.setLoading(false);
        // The growing number makes each loaded state differ from the one before, even when
        // showBack is the same.
        emitter(ManageAccountsUsersLoaded{showBack, ++m_generation});
    } catch (...) {
        if (!self)
            co_return;
        m_model.setLoading(false);
        emitter(ManageAccountsError{exceptionText(std::current_exception())});
    }
}

QCoro::Task<> ManageAccountsBloc::onRequestAllUsers(RequestAllUsers, bloc::Emitter<ManageAccountsState> emitter)
{
    co_await load(true, emitter);
}

QCoro::Task<> ManageAccountsBloc::onHideBackBtn(HideBackBtn, bloc::Emitter<ManageAccountsState> emitter)
{
    co_await load(false, emitter);
}

// Lets code outside the handlers, which has no emitter, set a state by posting an event.
// switchAfterAsking and activate rely on it.
QCoro::Task<> ManageAccountsBloc::onSetState(SetManageAccountState event, bloc::Emitter<ManageAccountsState> emitter)
{
    emitter(event.state);
    co_return;
}

QCoro::Task<> ManageAccountsBloc::onDeleteUser(DeleteUser event, bloc::Emitter<ManageAccountsState> emitter)
{
    auto self = guard(this);
    // The back button stays as the loaded state had it, and is shown if no such state is present.
    // hideBack can only turn it off: a loaded false stays false even without hideBack.
    bool showBack = true;
    if (const auto *loaded = std::get_if<ManageAccountsUsersLoaded>(&state()))
        showBack = loaded->showBack;
    if (event.hideBack)
        showBack = false;
    try {
        co_await AppBlocValues::appDatabase().deleteUser(event.user);
    } catch (...) {
        if (!self)
            co_return;
        // A failed delete ends in the error state and does not reload the list.
        emitter(ManageAccountsError{exceptionText(std::current_exception())});
        co_return;
    }
    if (!self)
        co_return;
    co_await load(showBack, emitter);
}

void ManageAccountsBloc::watchChanged()
{
    // The hasValue test matters after a load: its first rows have been handed over, and filling
    // the model from the empty watch would wipe the list.
    if (!m_watch || m_paused || !m_watch->hasValue() || m_watch->error())
        return;
    m_model.setUsers(m_watch->latest());
    const bool emptied = m_model.rowCount() == 0;
    // The signal marks the change between empty and filled, not each update.
    if (emptied != m_listEmptied) {
        m_listEmptied = emptied;
        emit listEmptiedChanged();
    }
}

void ManageAccountsBloc::resumeUpdates()
{
    // Changes that arrived during the pause were ignored by watchChanged, so the watch runs again
    // to catch up. The flag has to be lowered first, or that run would be ignored as well.
    m_paused = false;
    if (m_watch)
        m_watch->refresh();
}

void ManageAccountsBloc::tellCreateForm()
{
    // Only a form that exists already is told; none is made for it.
    if (BlocRegistry::instance()->hasCreateScreenBloc())
        BlocRegistry::instance()->createScreenBloc()->add(create_screen::InitCall{});
}

bool ManageAccountsBloc::switchAccountTo(qint64 userId)
{
    // While a switch is shown as loading, the state is not the loaded one, so a second request is
    // refused. True means that the switch was started, not that it succeeded.
    const auto *loaded = std::get_if<ManageAccountsUsersLoaded>(&state());
    const std::optional<User> user = m_model.user(userId);
    if (!loaded || !user || !user->isLoggedIn)
        return false;
    runDetached(switchAfterAsking(*user, *loaded), u"switching the account"_s);
    return true;
}

// The arguments are taken by value because the coroutine outlives the locals of switchAccountTo.
QCoro::Task<> ManageAccountsBloc::switchAfterAsking(User user, ManageAccountsUsersLoaded shown)
{
    auto self = guard(this);
    // Input typed and not saved anywhere in the app asks first.
    QCoro::Task<bool> asking = AppNavigator::askToDiscard();
    const bool discarded = co_await std::move(asking);
    if (!self || !discarded)
        co_return;
    const auto *loaded = std::get_if<ManageAccountsUsersLoaded>(&state());
    if (!loaded)
        co_return; // another switch started meanwhile
    // The list may have been reloaded while the question was open, so the present state is the one
    // to return to after the switch.
    shown = *loaded;
    add(SetManageAccountState{ManageAccountsSwitchLoading{user.userId.value_or(0), shown}});
    tellCreateForm();
    co_await activate(std::move(user), std::move(shown));
}

QCoro::Task<> ManageAccountsBloc::activate(User user, ManageAccountsUsersLoaded loaded)
{
    auto self = guard(this);
    try {
        const qint64 id = user.userId.value_or(0);
        co_await AppBloc::setActiveUser(user, id);
    } catch (...) {
        // A failure is logged and the steps below still run; otherwise the page would stay in its
        // switching state. The final signal therefore reports the end of the switch, not its
        // success.
        qCWarning(lcManageAccounts).noquote() << "activating the account failed:" << exceptionText(std::current_exception());
    }
    // These calls do not touch this object, so they come before the test of self and happen even
    // if the page has gone.
    BlocRegistry *registry = BlocRegistry::instance();
    registry->appBloc()->add(ReadUser{});
    registry->homeScreenBloc()->add(home::GetHomePageSelection{true});
    if (!self)
        co_return;
    add(SetManageAccountState{loaded});
    emit switched();
}

QVariantMap ManageAccountsBloc::accountValues(qint64 userId) const
{
    const std::optional<User> user = m_model.user(userId);
    if (!user)
        return {};
    // Only what the URL screen shows and signs in with; no credential.
    return {{u"userId"_s, userId},
            {u"baseUrl"_s, user->baseUrl.value_or(QString())},
            {u"username"_s, user->username.value_or(QString())},
            {u"accountId"_s, user->accountId.value_or(QString())},
            {u"emailAddress"_s, user->emailAddress.value_or(QString())}};
}

// Clears the choices under the current account's keys, then tells the form, in that order so that
// it starts from the cleared values. A std::exception while clearing does not keep the form from
// being told.
void ManageAccountsBloc::prepareNewAccount()
{
    try {
        clearFormChoices();
    } catch (const std::exception &e) {
        qCWarning(lcManageAccounts).noquote() << "clearing the form choices failed:" << e.what();
    }
    tellCreateForm();
}

void ManageAccountsBloc::deleteAccount(qint64 userId)
{
    const std::optional<User> user = m_model.user(userId);
    if (!user)
        return;
    // The coroutine gets its own copy of the account, since the row disappears from the model when
    // the delete goes through.
    runDetached(removeAccount(*user), u"deleting the account"_s);
}

QCoro::Task<> ManageAccountsBloc::removeAccount(User user)
{
    auto self = guard(this);
    // Has to be worked out before withAccountKeys: inside it the account being deleted stands in
    // as the current one, and the comparison would hold for any account with an id.
    const bool isCurrent = user.userId.has_value() && user.userId == AppBlocValues::currentUserId();
    withAccountKeys(user, [isCurrent] {
        clearFormChoices();
        if (!isCurrent)
            return;
        // Only the current account's deletion puts the home page selection back to the issues
        // assigned to the user.
        local_data::HomePageSelectionArgs home;
        home.title = u"assignedToMe"_s;
        home.jql = u"assignee = currentUser() order by CreatedDate DESC"_s;
        home.showProjectQueues = false;
        SharedPreferenceWrapper::setHomePageSelections(u"assignedToMe"_s, home);
    });
    tellCreateForm();
    // Deleting the current account also hides the back button of the reloaded list. The delete
    // itself is done by the event's handler.
    add(DeleteUser{user, isCurrent});
    // The settings page's profile rows follow the stored accounts.
    settings::SettingsBloc *settingsBloc = BlocRegistry::instance()->settingsBloc();
    settingsBloc->add(settings::RefreshLocalDataBase{});
    if (!isCurrent)
        settingsBloc->add(settings::RefreshLocalDataBase{});
    if (isCurrent) {
        // With the current account gone nobody is signed in, so the flag is cleared before the
        // stored accounts are read again. A failure of that read is only logged.
        SharedPreferenceWrapper::setIsLoggedIn(false);
        try {
            co_await AppBloc::readUserData(std::nullopt);
        } catch (...) {
            qCWarning(lcManageAccounts).noquote() << "re-reading the accounts failed:" << exceptionText(std::current_exception());
        }
    }
    co_return;
}

} // namespace orvane::manage_accounts

#include "moc_manage_accounts_bloc.cpp"

// Generates the Bloc base's code for this event and state pair. An explicit instantiation may
// appear just once in a program, so it belongs in this source and not in a header.
template class orvane::bloc::Bloc<orvane::manage_accounts::ManageAccountsBloc::EventType, orvane::manage_accounts::ManageAccountsBloc::StateType>;
