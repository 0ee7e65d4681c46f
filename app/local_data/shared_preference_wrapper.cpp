#include "app/local_data/shared_preference_wrapper.h"

#include "app/core/json/json.h"
#include "app/local_data/local_database/app_database.h"

#include <QDateTime>
#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_LOGGING_CATEGORY(lcPreferences)

namespace orvane::local_data {

namespace {

SharedPreferenceWrapper::Context &context()
{
    static SharedPreferenceWrapper::Context value;
    return value;
}

PreferenceStore &store()
{
    return PreferenceStore::instance();
}

std::optional<User> currentUser()
{
    const auto &provider = context().currentUser;
    return provider ? provider() : std::nullopt;
}

// The per-account key, or none without a current account.
std::optional<QString> optionalAccountKey(const QString &suffix)
{
    const auto user = currentUser();
    if (!user)
        return std::nullopt;
    return user->baseUrl.value_or(QString()) + u'_' + user->username.value_or(QString()) + suffix;
}

qint64 elapsedSince(qint64 timeStamp)
{
    return QDateTime::currentMSecsSinceEpoch() - timeStamp;
}

// Global keys.
const QString kIsFirstTime = u"isFirstTime"_s;
const QString kIsLoggedIn = u"isLoggedIn"_s;
const QString kUserAccountId = u"userAccountId"_s;
const QString kLocale = u"locale"_s;
const QString kTimezoneTag = u"timezonetag"_s;
const QString kTimezoneLastCheck = u"timezoneLastCheck"_s;
const QString kLastUpdateCheck = u"lastUpdateCheck"_s;
const QString kLastSavedAppVersion = u"lastSavedAppVersion"_s;
const QString kUserMessages = u"userMessages"_s;
const QString kLocationFields = u"locationFields"_s;
const QString kSelectedMapType = u"selectedMapType"_s;
const QString kMapDialogShown = u"mapDialogShown"_s;
const QString kJpdNumberOfPinnedFields = u"jpdNumberOfPinnedFields"_s;
const QString kShowTempoListViewOnboardingTips = u"showTempoListViewOnboardingTips"_s;
const QString kShowQuorrelOnboardingTips = u"showQuorrelOnboardingTips"_s;
const QString kShowWorkLogOnboardingTips = u"showWorkLogOnboardingTips"_s;
const QString kShowTokenLoginTips = u"showTokenLoginTips"_s;
const QString kShowCredentialsTips = u"showCredentialsTips"_s;

// Per-account suffixes.
const QString kShowResolvedIssues = u"_showResolvedIssues"_s;
const QString kRegistrationToPush = u"_registerationToPush"_s;
const QString kLastTempoScreen = u"_lastTempoScreen"_s;
const QString kNotificationCount = u"_notificationCount"_s;
const QString kLastSelectedIssueType = u"_lastSelectedIssueType"_s;
const QString kLastSelectedProject = u"_lastSelectedProject"_s;

// Home-page suffixes, in the order of the selection's entries.
const QString kHomePageSelection = u"_homePageSelection"_s;
const QString kTitleHomePageSelection = u"_titleHomePageSelection"_s;
const QString kJqlHomePageSelection = u"_jqlHomePageSelection"_s;
const QString kBoardId = u"_boardId"_s;
const QString kViewUrl = u"_viewUrl"_s;
const QString kShowProjectQueues = u"_showProjectQueues"_s;
const QString kIsSprintSupportEnabled = u"_isSprintSupportEnabled"_s;
const QString kProjectKey = u"_projectKey"_s;
const QString kQueueHomePageSelection = u"_queueHomePageSelection"_s;
const QString kProjectTypeKey = u"_projectTypeKey"_s;
const QString kWorkspaceId = u"_workspaceId"_s;
const QString kSchema = u"_schema"_s;
const QString kAql = u"_aql"_s;
const QString kShowBackButton = u"_showBackButton"_s;
const QString kObjecttype = u"_objecttype"_s;
const QString kProjectId = u"_projectId"_s;

const QString kDefaultHomePage = u"assignedToMe"_s;
const QString kDefaultJql = u"assignee = currentUser() order by created DESC"_s;

json::JsonValue parseStored(const QString &key, const QString &text)
{
    auto parsed = json::JsonValue::parse(text.toUtf8());
    if (parsed.isLeft())
        throw PreferenceError(u"preference \"%1\": %2"_s.arg(key, parsed.leftValue().toString()));
    return std::move(parsed).rightValue();
}

} // namespace

void SharedPreferenceWrapper::setContext(Context value)
{
    context() = std::move(value);
}

QString SharedPreferenceWrapper::accountKey(const QString &suffix)
{
    const auto key = optionalAccountKey(suffix);
    if (!key)
        throw PreferenceError(u"no current account for the preference \"%1\""_s.arg(suffix));
    return *key;
}

// --- start-up state ---

QCoro::Task<LocalUserState> SharedPreferenceWrapper::getUserState()
{
    if (store().boolValue(kIsFirstTime).value_or(true))
        co_return LocalUserState::IsFirstTime;
    if (store().boolValue(kIsLoggedIn).value_or(false))
        co_return LocalUserState::IsLoggedIn;
    AppDatabase *database = context().database ? context().database() : nullptr;
    if (!database)
        throw PreferenceError(u"no database to count the stored accounts"_s);
    const int count = co_await database->getUsersCount();
    co_return count < 1 ? LocalUserState::IsLoggedOut : LocalUserState::MultiAccount;
}

// --- global settings ---

std::optional<qint64> SharedPreferenceWrapper::getLastUserId()
{
    return store().intValue(kUserAccountId);
}

bool SharedPreferenceWrapper::setLastUserId(qint64 id)
{
    store().setInt(kUserAccountId, id);
    return true;
}

bool SharedPreferenceWrapper::setIsLoggedIn(bool value)
{
    store().setBool(kIsLoggedIn, value);
    return true;
}

bool SharedPreferenceWrapper::setIsFirstTime()
{
    store().setBool(kIsFirstTime, false);
    return true;
}

QString SharedPreferenceWrapper::getLocale()
{
    if (const auto stored = store().textValue(kLocale))
        return *stored;
    if (context().defaultLanguage) {
        const auto language = context().defaultLanguage();
        if (language && !language->isEmpty())
            return *language;
    }
    return u"en"_s;
}

void SharedPreferenceWrapper::setLocale(const QString &code)
{
    store().setText(kLocale, code);
}

QString SharedPreferenceWrapper::getTimezone()
{
    return store().textValue(kTimezoneTag).value_or(QString());
}

void SharedPreferenceWrapper::setTimezone(const QString &name)
{
    store().setText(kTimezoneTag, name);
}

qint64 SharedPreferenceWrapper::getLastTimezoneCheck()
{
    return store().intValue(kTimezoneLastCheck).value_or(0);
}

void SharedPreferenceWrapper::setLastTimezoneCheck(qint64 timeStamp)
{
    store().setInt(kTimezoneLastCheck, timeStamp);
}

bool SharedPreferenceWrapper::isTimezoneMoreThan1Day()
{
    // Whole days, truncated: true from two whole days on.
    return elapsedSince(getLastTimezoneCheck()) / (24LL * 3600 * 1000) > 1;
}

qint64 SharedPreferenceWrapper::getLastUpdateCheck()
{
    return store().intValue(kLastUpdateCheck).value_or(0);
}

void SharedPreferenceWrapper::setLastUpdateCheck(qint64 timeStamp)
{
    store().setInt(kLastUpdateCheck, timeStamp);
}

bool SharedPreferenceWrapper::isCheckForUpdateMoreThan24Hours()
{
    return elapsedSince(getLastUpdateCheck()) / (3600LL * 1000) >= 24;
}

std::optional<QString> SharedPreferenceWrapper::getLastSavedAppVersion()
{
    return store().textValue(kLastSavedAppVersion);
}

void SharedPreferenceWrapper::setLastSavedAppVersion(const QString &version)
{
    store().setText(kLastSavedAppVersion, version);
}

QMap<QString, QStringList> SharedPreferenceWrapper::getMessages()
{
    const auto text = store().textValue(kUserMessages);
    if (!text)
        return {};
    const json::JsonValue value = parseStored(kUserMessages, *text);
    QMap<QString, QStringList> out;
    try {
        value.node().forEachMember([&out](std::string_view key, const json::Node &messages) {
            out.insert(QString::fromUtf8(key.data(), qsizetype(key.size())),
                       messages.items([](const json::Node &m) { return m.toText(); }));
        });
    } catch (const json::JsonError &e) {
        throw PreferenceError(u"preference \"userMessages\": "_s + e.toString());
    }
    return out;
}

void SharedPreferenceWrapper::setMessages(const QMap<QString, QStringList> &messages)
{
    json::ObjectWriter out;
    for (auto it = messages.constBegin(); it != messages.constEnd(); ++it) {
        json::ArrayWriter list;
        for (const QString &m : it.value())
            list.push(m);
        const QByteArray key = it.key().toUtf8();
        out.add(std::string_view(key.constData(), size_t(key.size())), std::move(list));
    }
    store().setText(kUserMessages, QString::fromUtf8(std::move(out).build().serialize()));
}

QVariantList SharedPreferenceWrapper::getLocationFields()
{
    const auto text = store().textValue(kLocationFields);
    if (!text)
        return {};
    const json::JsonValue value = parseStored(kLocationFields, *text);
    const json::Node root = value.node();
    const bool objects = root.isList() && !root.items([](const json::Node &item) { return item.isObject(); }).contains(false);
    if (!objects)
        throw PreferenceError(u"preference \"locationFields\": expected a list of objects"_s);
    return value.toVariant().toList();
}

void SharedPreferenceWrapper::setLocationFields(const QVariantList &fields)
{
    store().setText(kLocationFields, QString::fromUtf8(json::JsonValue::fromVariant(fields).serialize()));
}

MapType SharedPreferenceWrapper::getMapType()
{
    const qint64 index = store().intValue(kSelectedMapType).value_or(1);
    if (index < 0 || index > 4)
        throw PreferenceError(u"preference \"selectedMapType\": %1 is not a map type"_s.arg(index));
    return static_cast<MapType>(index);
}

void SharedPreferenceWrapper::setMapType(MapType type)
{
    store().setInt(kSelectedMapType, static_cast<qint64>(type));
}

void SharedPreferenceWrapper::setIsMapDialogShown()
{
    store().setBool(kMapDialogShown, false);
}

qint64 SharedPreferenceWrapper::getJpdNumberOfPinnedField()
{
    return store().intValue(kJpdNumberOfPinnedFields).value_or(3);
}

void SharedPreferenceWrapper::setJpdNumberOfPinnedFields(qint64 count)
{
    store().setInt(kJpdNumberOfPinnedFields, count);
}

bool SharedPreferenceWrapper::getShowIssueListOnboardingTips()
{
    return false;
}

bool SharedPreferenceWrapper::getShowTempoListViewOnboardingTips()
{
    return store().boolValue(kShowTempoListViewOnboardingTips).value_or(true);
}

void SharedPreferenceWrapper::setShowTempoListViewOnboardingTips()
{
    store().setBool(kShowTempoListViewOnboardingTips, false);
}

bool SharedPreferenceWrapper::getShowQuorrelOnboardingTips()
{
    return store().boolValue(kShowQuorrelOnboardingTips).value_or(true);
}

void SharedPreferenceWrapper::setShowQuorrelOnboardingTips()
{
    store().setBool(kShowQuorrelOnboardingTips, false);
}

bool SharedPreferenceWrapper::getShowWorkLogOnboardingTips()
{
    return store().boolValue(kShowWorkLogOnboardingTips).value_or(true);
}

void SharedPreferenceWrapper::setShowWorkLogOnboardingTips()
{
    store().setBool(kShowWorkLogOnboardingTips, false);
}

void SharedPreferenceWrapper::setShowTokenLoginOnboardingTips()
{
    store().setBool(kShowTokenLoginTips, false);
}

void SharedPreferenceWrapper::setShowCredentialsOnboardingTips()
{
    store().setBool(kShowCredentialsTips, false);
}

QString SharedPreferenceWrapper::getLastFileDialogFolder()
{
    return store().textValue(u"lastFileDialogFolder"_s).value_or(QString());
}

void SharedPreferenceWrapper::setLastFileDialogFolder(const QString &folder)
{
    store().setText(u"lastFileDialogFolder"_s, folder);
}

// --- per-account settings ---

bool SharedPreferenceWrapper::getAccountForShowResolvedIsses()
{
    return store().boolValue(accountKey(kShowResolvedIssues)).value_or(true);
}

void SharedPreferenceWrapper::setAccountForShowResolvedIssues(bool value)
{
    store().setBool(accountKey(kShowResolvedIssues), value);
}

bool SharedPreferenceWrapper::getRegistrationToPush()
{
    return store().boolValue(accountKey(kRegistrationToPush)).value_or(false);
}

qint64 SharedPreferenceWrapper::getLastTempoScreen()
{
    return store().intValue(accountKey(kLastTempoScreen)).value_or(0);
}

void SharedPreferenceWrapper::setLastTempoScreen(qint64 index)
{
    store().setInt(accountKey(kLastTempoScreen), index);
}

QString SharedPreferenceWrapper::getNotificationCount()
{
    return store().textValue(accountKey(kNotificationCount)).value_or(QString());
}

void SharedPreferenceWrapper::setNotificationCount(const QString &count)
{
    store().setText(accountKey(kNotificationCount), count);
}

QString SharedPreferenceWrapper::getRecentIssueType()
{
    return store().textValue(accountKey(kLastSelectedIssueType)).value_or(QString());
}

void SharedPreferenceWrapper::setRecentIssueType(const QString &name)
{
    if (const auto key = optionalAccountKey(kLastSelectedIssueType))
        store().setText(*key, name);
}

QString SharedPreferenceWrapper::getRecentProject()
{
    return store().textValue(accountKey(kLastSelectedProject)).value_or(QString());
}

void SharedPreferenceWrapper::setRecentProject(const QString &key)
{
    if (const auto k = optionalAccountKey(kLastSelectedProject))
        store().setText(*k, key);
}

std::optional<SelectedSprint> SharedPreferenceWrapper::getRecentSelectedSprint(const QString &boardId)
{
    const QString id = store().textValue(accountKey(u"_"_s + boardId + u"_id"_s)).value_or(QString());
    const QString name = store().textValue(accountKey(u"_"_s + boardId + u"_name"_s)).value_or(QString());
    if (id.isEmpty() || name.isEmpty() || id == u"null"_s)
        return std::nullopt;
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    if (!ok)
        throw PreferenceError(u"the stored sprint id of board %1 is not a number"_s.arg(boardId));
    return SelectedSprint{value, name};
}

void SharedPreferenceWrapper::setRecentSelectedSprint(const QString &boardId, const SelectedSprint &sprint)
{
    const auto idKey = optionalAccountKey(u"_"_s + boardId + u"_id"_s);
    const auto nameKey = optionalAccountKey(u"_"_s + boardId + u"_name"_s);
    if (!idKey || !nameKey)
        return;
    if (!sprint.id) {
        store().setText(*idKey, QString());
        store().setText(*nameKey, QString());
        return;
    }
    store().setText(*idKey, QString::number(*sprint.id));
    store().setText(*nameKey, sprint.name);
}

QList<std::pair<QString, QVariant>> HomePageSelectionValues::entries() const
{
    return {
        {u"homePageSelection"_s, homePageSelection},
        {u"title"_s, title},
        {u"jql"_s, jql},
        {u"boardId"_s, boardId},
        {u"viewUrl"_s, viewUrl},
        {u"showProjectQueues"_s, showProjectQueues},
        {u"sprintSupportEnabled"_s, sprintSupportEnabled},
        {u"projectKey"_s, projectKey},
        {u"queue"_s, queue},
        {u"projectTypeKey"_s, projectTypeKey},
        {u"workspaceId"_s, workspaceId},
        {u"schema"_s, schema},
        {u"aql"_s, aql},
        {u"showBackButton"_s, showBackButton},
        {u"objecttype"_s, objecttype},
        {u"projectId"_s, projectId},
    };
}

HomePageSelectionValues SharedPreferenceWrapper::getHomePageSelection()
{
    PreferenceStore &s = store();
    auto text = [&](const QString &suffix, const QString &fallback = QString()) {
        return s.textValue(accountKey(suffix)).value_or(fallback);
    };
    auto flag = [&](const QString &suffix) { return s.boolValue(accountKey(suffix)).value_or(false); };
    auto integer = [&](const QString &suffix) { return s.intValue(accountKey(suffix)).value_or(0); };

    HomePageSelectionValues v;
    v.homePageSelection = text(kHomePageSelection, kDefaultHomePage);
    v.title = text(kTitleHomePageSelection, kDefaultHomePage);
    v.jql = text(kJqlHomePageSelection, kDefaultJql);
    v.boardId = integer(kBoardId);
    v.viewUrl = text(kViewUrl);
    v.showProjectQueues = flag(kShowProjectQueues);
    v.sprintSupportEnabled = flag(kIsSprintSupportEnabled);
    v.projectKey = text(kProjectKey);
    v.queue = text(kQueueHomePageSelection);
    v.projectTypeKey = text(kProjectTypeKey);
    v.workspaceId = text(kWorkspaceId);
    v.schema = text(kSchema);
    v.aql = text(kAql);
    v.showBackButton = flag(kShowBackButton);
    v.objecttype = text(kObjecttype);
    v.projectId = integer(kProjectId);
    return v;
}

void SharedPreferenceWrapper::setHomePageSelections(const QString &selection, const HomePageSelectionArgs &a)
{
    qCDebug(lcPreferences).noquote() << u"homePageSelection in shared pref : "_s + selection;
    // Every key is resolved first, so a missing account writes nothing.
    const QString prefix = accountKey(QString());
    PreferenceStore &s = store();
    s.setText(prefix + kHomePageSelection, selection);
    s.setText(prefix + kTitleHomePageSelection, a.title.value_or(QString()));
    s.setText(prefix + kJqlHomePageSelection, a.jql.value_or(QString()));
    s.setInt(prefix + kBoardId, a.boardId.value_or(0));
    s.setText(prefix + kViewUrl, QString());
    s.setBool(prefix + kShowProjectQueues, a.showProjectQueues.value_or(false));
    s.setBool(prefix + kIsSprintSupportEnabled, a.sprintSupportEnabled.value_or(false));
    s.setText(prefix + kProjectKey, a.projectKey.value_or(QString()));
    s.setText(prefix + kQueueHomePageSelection, QString());
    s.setText(prefix + kProjectTypeKey, a.projectTypeKey.value_or(QString()));
    s.setText(prefix + kWorkspaceId, a.workspaceId.value_or(QString()));
    s.setText(prefix + kSchema, a.schema.value_or(QString()));
    s.setText(prefix + kAql, a.aql.value_or(QString()));
    s.setBool(prefix + kShowBackButton, a.showBackButton.value_or(false));
    s.setText(prefix + kObjecttype, a.objecttype.value_or(QString()));
    s.setInt(prefix + kProjectId, a.projectId.value_or(0));
}

} // namespace orvane::local_data
