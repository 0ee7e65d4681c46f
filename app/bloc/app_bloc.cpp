/*
 * Turns the stored sign-in state into the state that decides the first screen, and moves a new
 * account into the database, the preferences and AppBlocValues. A ReadUser event runs
 * readUserData, which records its verdict in AppBlocValues; onReadUser then loads the certificates
 * and emits the state matching that verdict. An AddUserToDatabase event stores the account and
 * ends by adding a ReadUser, so both paths meet in the same emission. The static operations work
 * on process-wide values, not on a bloc object; the REST client reads the account back through
 * providers installed by followCurrentUser.
 */
#include "app/bloc/app_bloc.h"

#include "app/certificates_manager/certificates_manager.h"
#include "app/core/coro.h"
#include "app/core/exception_text.h"
#include "app/date_time_manager/date_time_manager.h"
#include "app/enum/flavor_type.h"
#include "app/local_data/local_database/app_database.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/network/app_service/current_user_key.h"
#include "app/network/extensions/users/users_api_calls.h"
#include "app/network/responses/jira_user.h"
#include "app/theme_manager/theme_manager.h"

#include <QDateTime>

#include <exception>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcAppBloc, "orvane.appbloc")

namespace orvane {

using local_data::AppDatabase;
using local_data::SharedPreferenceWrapper;

namespace {

const QString kScreens = u"qrc:/Orvane/screens/"_s;

// Fields the row does not have become empty texts, so an empty text here can also mean that the
// column was not set.
network::ActiveAccount activeAccountOf(const User &user)
{
    network::ActiveAccount account;
    account.baseUrl = user.baseUrl.value_or(QString());
    account.authentication = user.authentication.value_or(QString());
    account.authenticationType = user.authenticationType.value_or(QString());
    account.isCloud = user.isCloud;
    account.username = user.username.value_or(QString());
    account.accountId = user.accountId.value_or(QString());
    account.jiraVersion = user.jiraVersion;
    account.tempoToken = user.tempoCloudAuthenticationToken.value_or(QString());
    return account;
}

// The REST client's current account is always the app-wide one.
std::optional<network::ActiveAccount> currentActiveAccount()
{
    const auto &user = AppBlocValues::currentUser();
    return user ? std::optional<network::ActiveAccount>(activeAccountOf(*user)) : std::nullopt;
}

QString currentUserKey()
{
    const auto &user = AppBlocValues::currentUser();
    return user ? user->key.value_or(QString()) : QString();
}

// Installs functions, not a copy of the account: each call reads AppBlocValues anew, so a later
// setCurrentUser is seen without installing them again.
void followCurrentUser()
{
    network::CurrentAccount::setProvider(&currentActiveAccount);
    network::CurrentUserKey::setProvider(&currentUserKey);
}

// Status 0 stands for "no usable answer": no current account, no response, or a 200 whose body is
// not a JSON object or whose timeZone cannot be read. Other statuses are passed on without looking
// at the body.
QCoro::Task<CurrentUserAnswer> fetchCurrentUserOverRest()
{
    if (!network::CurrentAccount::get())
        co_return CurrentUserAnswer{};
    std::optional<QString> className = u"AppBloc"_s;
    const std::optional<network::ApiResponse> response =
        co_await network::UsersApiCalls::getCurrentUserData(std::move(className));
    if (!response)
        co_return CurrentUserAnswer{};
    CurrentUserAnswer answer;
    answer.statusCode = response->statusCode;
    if (answer.statusCode == 200) {
        auto parsed = json::JsonValue::parse(response->body);
        if (parsed.isLeft() || !parsed.rightValue().node().isObject())
            co_return CurrentUserAnswer{};
        try {
            answer.timeZone = parsed.rightValue().node().optText("timeZone");
        } catch (const json::JsonError &) {
            // Drops the 200 already stored in answer, so the caller sees status 0 and does not
            // take a missing zone for a valid one.
            co_return CurrentUserAnswer{};
        }
    }
    co_return answer;
}

// Takes the row by value so that the coroutine owns it: updateUserInfo runs this detached, and its
// own reference may be gone by the time the update finishes.
QCoro::Task<> updateUserRow(User row)
{
    co_await AppBlocValues::appDatabase().updateUser(std::move(row));
}

AppBloc::CurrentUserFetcher &currentUserFetcher()
{
    static AppBloc::CurrentUserFetcher fetcher = &fetchCurrentUserOverRest;
    return fetcher;
}

} // namespace

QString appStateKind(const AppState &state)
{
    static const QString kinds[] = {u"AppStateInitial"_s, u"FirstTime"_s, u"LoggedIn"_s, u"MultiAccount"_s,
                                    u"LogOut"_s};
    // Indexed by the variant's position, so the names must keep the order of the alternatives in
    // AppState: a LoggedIn has index 2 and gives "LoggedIn". A new alternative needs its name at
    // the same position.
    return kinds[state.index()];
}

// FirstTime and LogOut have no branch of their own; both fall through to the last line and open
// the login screen.
FirstScreen firstScreenForState(const AppState &state)
{
    if (std::holds_alternative<AppStateInitial>(state))
        return FirstScreen{QUrl(kScreens + u"splash_screen/view/SplashScreen.qml"_s), {}};
    if (std::holds_alternative<MultiAccount>(state))
        return AppBloc::loadData(LocalUserState::MultiAccount);
    if (std::holds_alternative<LoggedIn>(state))
        return AppBloc::loadData(LocalUserState::IsLoggedIn);
    return AppBloc::loadData(LocalUserState::IsFirstTime);
}

AppBloc::AppBloc(QObject *parent) : Bloc(AppStateInitial{}, parent)
{
    on<AddUserToDatabase>(&AppBloc::onAddUserToDatabase);
    on<ReadUser>(&AppBloc::onReadUser);
    publishInitial();
}

void AppBloc::readUser(const QString &flavor)
{
    // An empty flavour becomes an event without a config, which makes readUserData skip checkApp
    // and keep the theme and configuration as they are.
    add(ReadUser{flavor.isEmpty() ? std::nullopt : std::optional<FlavorConfig>(FlavorConfig{flavor})});
}

QVariantMap AppBloc::toMap(const AppState &state) const
{
    // The return type is spelled out because std::visit needs one common type for all
    // alternatives; returning the shared base by reference also avoids a copy.
    const AppStateData &data = std::visit([](const auto &s) -> const AppStateData & { return s; }, state);
    const FirstScreen screen = firstScreenForState(state);
    return {{u"kind"_s, appStateKind(state)},
            {u"emission"_s, data.emission},
            {u"certificateError"_s, data.certificateError},
            {u"firstScreen"_s, screen.source},
            {u"firstScreenProperties"_s, screen.properties}};
}

// Neither a failed read nor a failed certificate load stops the emission; only the destruction of
// the bloc does.
QCoro::Task<> AppBloc::onReadUser(ReadUser event, bloc::Emitter<AppState> emitter)
{
    // Tested after the awaits, before members or the emitter are used, because the bloc may be
    // destroyed while this coroutine is suspended.
    auto self = guard(this);
    try {
        co_await readUserData(event.config);
    } catch (...) {
        // The state is still decided from whatever is known.
        qCWarning(lcAppBloc).noquote() << "reading the stored accounts failed:"
                                       << exceptionText(std::current_exception());
    }
    if (!self)
        co_return;

    // A certificate failure must not keep the app on the splash screen: the
    // state is emitted anyway and the first screen tells the user.
    QString certificateError;
    try {
        auto manager = CertificatesManager::registered();
        co_await manager->init();
        if (!self)
            co_return;
        co_await manager->updateSecurityContext();
    } catch (...) {
        certificateError = exceptionText(std::current_exception());
        qCWarning(lcAppBloc).noquote() << "the client certificates could not be loaded:" << certificateError;
    }
    if (!self)
        co_return;

    // Incremented before use, so the first emitted state carries 1 and differs from the initial 0.
    // Two reads that both end in LoggedIn carry, say, 1 and 2 and so compare unequal.
    AppStateData data{++m_emissions, certificateError};
    // The verdict comes from AppBlocValues, not from readUserData's result, so it is there even
    // when that call threw. If it threw before any state was ever set, the value is empty and
    // counts as logged out.
    switch (AppBlocValues::localUserState().value_or(LocalUserState::IsLoggedOut)) {
    case LocalUserState::IsFirstTime:
        emitter(FirstTime{data});
        break;
    case LocalUserState::IsLoggedIn:
        emitter(LoggedIn{data});
        break;
    case LocalUserState::MultiAccount:
        emitter(MultiAccount{data});
        break;
    case LocalUserState::IsLoggedOut:
        emitter(LogOut{data});
        break;
    }
}

// The re-read is added after a failure too, so the views get a fresh state either way. The
// callback runs inside the try block: an exception from it is logged like a storage failure,
// although the account is stored by then.
QCoro::Task<> AppBloc::onAddUserToDatabase(AddUserToDatabase event, bloc::Emitter<AppState>)
{
    auto self = guard(this);
    try {
        const User record = co_await addUserToDatabase(event.values);
        if (self && event.callback)
            event.callback(record);
    } catch (...) {
        qCWarning(lcAppBloc).noquote() << "the account could not be stored:" << exceptionText(std::current_exception());
    }
    if (self)
        add(ReadUser{});
}

void AppBloc::checkApp(const FlavorConfig &config)
{
    const FlavorType flavor = flavorTypeFromFlavorText(config.flavor);
    theme::ThemeManager::instance().configure(flavor);
    // The flavour must be set before getConfig is asked, since that result becomes the active
    // configuration.
    AppBlocValues::configManager().setFlavor(flavor);
    AppBlocValues::setActiveConfig(AppBlocValues::configManager().getConfig());
}

// Only a stored IsLoggedIn leads to a database read. It is downgraded to IsLoggedOut in
// AppBlocValues when there is no last user id or the row cannot be read; the stored preference
// itself is not rewritten here.
QCoro::Task<UserData> AppBloc::readUserData(std::optional<FlavorConfig> config)
{
    if (config)
        checkApp(*config);
    UserData data;
    const LocalUserState stored = co_await SharedPreferenceWrapper::getUserState();
    if (stored == LocalUserState::IsLoggedIn) {
        const std::optional<qint64> id = SharedPreferenceWrapper::getLastUserId();
        AppBlocValues::setCurrentUserId(id);
        data.userId = id;
        if (!id) {
            AppBlocValues::setLocalUserState(LocalUserState::IsLoggedOut);
        } else {
            try {
                User user = co_await AppBlocValues::appDatabase().getUser(*id);
                // The user is published before the state, so a listener to localUserStateChanged
                // already finds the account. The copy made here must also come before the move
                // into data.user below.
                AppBlocValues::setCurrentUser(std::make_shared<const User>(user));
                followCurrentUser();
                data.user = std::move(user);
                AppBlocValues::setLocalUserState(LocalUserState::IsLoggedIn);
            } catch (...) {
                qCDebug(lcAppBloc).noquote() << "error : " + exceptionText(std::current_exception()) + u' ';
                AppBlocValues::setLocalUserState(LocalUserState::IsLoggedOut);
            }
        }
    } else {
        // The other stored states are taken over as they are, without loading a user.
        AppBlocValues::setLocalUserState(stored);
    }
    data.userState = loadData(AppBlocValues::localUserState());
    co_return data;
}

// An empty optional equals neither value, so it ends at the login screen together with IsFirstTime
// and IsLoggedOut.
FirstScreen AppBloc::loadData(std::optional<LocalUserState> state)
{
    if (state == LocalUserState::IsLoggedIn)
        return FirstScreen{QUrl(kScreens + u"home_screen/view/HomeScreen.qml"_s), {}};
    if (state == LocalUserState::MultiAccount)
        return FirstScreen{QUrl(kScreens + u"manage_accounts/view/ManageAccountsScreen.qml"_s),
                           {{u"fromSettings"_s, false}}};
    return FirstScreen{QUrl(kScreens + u"login/view/ValidateURLScreen.qml"_s), {{u"showBack"_s, false}, {u"user"_s, QVariant()}}};
}

// Throws when the database does; onAddUserToDatabase catches it. The caller gets the record built
// here, while the current user becomes the row read back from the database.
QCoro::Task<User> AppBloc::addUserToDatabase(NewAccountValues values)
{
    User record;
    record.baseUrl = values.baseUrl;
    record.key = values.key;
    record.username = values.username;
    record.authentication = values.authentication;
    record.authenticationType = storedText(values.authenticationType);
    record.emailAddress = values.emailAddress;
    record.accountId = values.accountId;
    record.displayName = values.displayName;
    record.timeZone = values.timeZone;
    record.avatarURL = values.avatarURL;
    record.timeDate = QDateTime::currentDateTime();
    record.signature = u"Sent from Orvane"_s;
    record.isCloud = values.isCloud;
    record.isLoggedIn = true;
    record.cloudCustomDomainUrl = values.cloudCustomDomainUrl;

    AppDatabase &database = AppBlocValues::appDatabase();
    // One row per site and user name; the old row goes in the same
    // transaction, so a failing insert keeps it.
    const qint64 id = co_await database.replaceUserWithUsername(record);
    // If the insert or this read throws, the preferences are still untouched, because
    // setActiveUser writes them only afterwards.
    const User stored = co_await database.getUser(id);
    AppBlocValues::setCurrentUser(std::make_shared<const User>(stored));
    // The user is published again in here, by setUser and once more at the end, so one sign-in
    // emits currentUserChanged three times in all.
    co_await setActiveUser(stored, id);
    SharedPreferenceWrapper::setLastUserId(id);
    SharedPreferenceWrapper::setIsFirstTime();
    SharedPreferenceWrapper::setIsLoggedIn(true);
    co_return record;
}

// The user is set first, so that the providers and the new ApiService already meet the new
// account.
void AppBloc::setUser(const User &user)
{
    AppBlocValues::setCurrentUser(std::make_shared<const User>(user));
    followCurrentUser();
    // The temporary is gone at the end of the statement; only the effect of its constructor
    // counts.
    network::ApiService(user.baseUrl.value_or(QString()));
}

// The user is taken by value because it is needed again after the awaits, when a caller's
// reference might no longer hold.
QCoro::Task<> AppBloc::setActiveUser(User user, qint64 id)
{
    setUser(user);
    co_await setActiveUserId(id);
    co_await AppBlocValues::appDatabase().updateUserTimeDate(user);
    AppBlocValues::setCurrentUser(std::make_shared<const User>(user));
}

// Nothing in here suspends, so the three writes are complete as soon as the call returns.
QCoro::Task<> AppBloc::setActiveUserId(qint64 id)
{
    SharedPreferenceWrapper::setLastUserId(id);
    SharedPreferenceWrapper::setIsLoggedIn(true);
    AppBlocValues::setCurrentUserId(id);
    co_return;
}

// The row is written in the background while the current user changes at once, so for a moment
// memory is ahead of the database. The outcome of the write does not reach the caller.
void AppBloc::updateUserInfo(const User &user)
{
    runDetached(updateUserRow(user), u"updating the account row"_s);
    setUser(user);
}

QString AppBloc::buildHeaderBasedOnEnum(AccountAuthenticationType type, const responses::jira_user::JiraUser &jiraUser,
                                        const QString &cookies, const QString &password, const QString &token)
{
    // The parts are filled by position and are all texts, so swapping two of them would still
    // compile. A missing e-mail address or name is passed as an empty text.
    return credentialFor(type, CredentialParts{cookies, jiraUser.emailAddress.value_or(QString()),
                                               jiraUser.name.value_or(QString()), password, token});
}

void AppBloc::addRecentItemToDatabase(local_data::RecentlyViewed item)
{
    runDetached(AppBlocValues::appDatabase().insertRecentItems(std::move(item)), u"storing a recent item"_s);
}

QCoro::Task<> AppBloc::setHomePageSelection(local_data::HomePageItem item)
{
    co_await AppBlocValues::appDatabase().insertHomePageItem(std::move(item));
}

QCoro::Task<> AppBloc::checkTimezone()
{
    if (!AppBlocValues::hasCurrentUser())
        co_return;
    try {
        // The site is asked only when the last check is old enough; otherwise the saved zone and
        // locale are applied without a request.
        if (SharedPreferenceWrapper::isTimezoneMoreThan1Day()) {
            co_await checkTimezoneAndUpdateValue();
        } else {
            AppBlocValues::dateTimeManager().configure(SharedPreferenceWrapper::getTimezone(),
                                                       SharedPreferenceWrapper::getLocale());
        }
    } catch (...) {
        // The check never troubles the user; the saved values stay.
    }
}

// A status other than 200 returns before anything is saved, the time of the check included.
QCoro::Task<> AppBloc::checkTimezoneAndUpdateValue()
{
    const CurrentUserAnswer answer = co_await currentUserFetcher()();
    if (answer.statusCode != 200)
        co_return;
    // An unknown zone throws here and leaves the saved values as they were.
    AppBlocValues::dateTimeManager().configure(answer.timeZone, SharedPreferenceWrapper::getLocale());
    // Must precede updateTimezone, which saves the zone it finds in AppBlocValues.
    AppBlocValues::setJiraTimeZone(answer.timeZone);
    updateTimezone();
}

void AppBloc::updateTimezone()
{
    SharedPreferenceWrapper::setTimezone(AppBlocValues::jiraTimeZone().value_or(QString()));
    SharedPreferenceWrapper::setLastTimezoneCheck(QDateTime::currentMSecsSinceEpoch());
}

QCoro::Task<bool> AppBloc::appIsRtl()
{
    // The locale must be exactly "ar": "ar" gives true, while "ar_EG" or "he" gives false.
    AppBlocValues::setIsRightToLeft(SharedPreferenceWrapper::getLocale() == u"ar"_s);
    theme::ThemeManager::instance().setRightToLeft(AppBlocValues::isRightToLeft());
    co_return AppBlocValues::isRightToLeft();
}

// An empty function restores the REST request. The fetcher is shared by the whole process, so a
// replacement stays until the next call.
void AppBloc::setCurrentUserFetcher(CurrentUserFetcher fetcher)
{
    currentUserFetcher() = fetcher ? std::move(fetcher) : CurrentUserFetcher(&fetchCurrentUserOverRest);
}

} // namespace orvane

#include "moc_app_bloc.cpp"

// Matches the extern template declaration in the header: other units rely on this one
// instantiation and would fail to link without it.
template class orvane::bloc::Bloc<orvane::AppBloc::EventType, orvane::AppBloc::StateType>;
