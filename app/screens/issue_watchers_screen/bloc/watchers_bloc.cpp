#include "app/screens/issue_watchers_screen/bloc/watchers_bloc.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/users/users_api_calls.h"
#include "app/network/extensions/watches/watches_api_calls.h"

#include <QCoro/QCoroFuture>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane::watchers {

namespace {

WatchersBloc::ToastSink &toastSink()
{
    static WatchersBloc::ToastSink sink;
    return sink;
}

QString textFor(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

Watcher rowOf(const responses::jira_user::JiraUser &user)
{
    Watcher w;
    static_cast<responses::jira_user::JiraUser &>(w) = user;
    w.isWatching = false;
    return w;
}

QList<Watcher> rowsOf(const QList<responses::jira_user::JiraUser> &users)
{
    QList<Watcher> out;
    out.reserve(users.size());
    for (const auto &u : users)
        out.push_back(rowOf(u));
    return out;
}

bool sameRow(const Watcher &a, const Watcher &b) { return a == b && a.isWatching == b.isWatching; }

bool isCloud()
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

} // namespace

// ---- rows ----

int WatchersListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QString WatchersListModel::rowName(const Watcher &w)
{
    if (w.displayName && !w.displayName->isEmpty())
        return *w.displayName;
    if (w.name && !w.name->isEmpty())
        return *w.name;
    return u"watcher"_s;
}

QVariant WatchersListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Watcher &w = m_rows.at(index.row());
    switch (role) {
    case DisplayNameRole:
        return rowName(w);
    case EmailRole:
        return w.emailAddress.value_or(QString());
    case AvatarRole: {
        const QString url = w.avatarUrls ? w.avatarUrls->avatar48.value_or(QString()) : QString();
        return url.isEmpty() ? url : CommonFunctions::getImageUrl(url);
    }
    case WatchingRole:
        return w.isWatching;
    case BusyRole:
        return m_busy.has_value() && *m_busy == w;
    default:
        return {};
    }
}

QHash<int, QByteArray> WatchersListModel::roleNames() const
{
    return {{DisplayNameRole, "displayName"},
            {EmailRole, "email"},
            {AvatarRole, "avatar"},
            {WatchingRole, "watching"},
            {BusyRole, "busy"}};
}

void WatchersListModel::setRows(const QList<Watcher> &rows, const std::optional<Watcher> &busy)
{
    const qsizetype before = m_rows.size();
    bool prefix = rows.size() >= before;
    for (qsizetype i = 0; prefix && i < before; ++i)
        prefix = sameRow(rows.at(i), m_rows.at(i));
    const auto oldBusy = m_busy;
    m_busy = busy;
    if (prefix) {
        if (rows.size() > before) {
            beginInsertRows({}, int(before), int(rows.size() - 1));
            m_rows = rows;
            endInsertRows();
        }
        // Only the busy mark may have moved.
        for (qsizetype i = 0; i < before; ++i) {
            const Watcher &w = m_rows.at(i);
            if ((oldBusy && *oldBusy == w) != (m_busy && *m_busy == w))
                Q_EMIT dataChanged(index(int(i)), index(int(i)), {BusyRole});
        }
    } else {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    if (m_rows.size() != before)
        Q_EMIT countChanged();
}

void WatchersListModel::clear()
{
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    m_busy.reset();
    endResetModel();
    Q_EMIT countChanged();
}

void WatchersListModel::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

// ---- the bloc ----

WatchersBloc::WatchersBloc(QObject *parent) : Bloc(WatchersInitial{}, parent)
{
    on<AddWatcherEvent>(&WatchersBloc::addWatcherEventHandler);
    on<DeleteWatcherEvent>(&WatchersBloc::deleteWatcherEventHandler);
    on<InitializeWatchersEvent>(&WatchersBloc::initializeWatchersEventHandler);
    on<SearchForAUserEvent>(&WatchersBloc::seachForAUserEventHandler);
    on<FetchMoreUsersEvent>(&WatchersBloc::fetchMoreUsersEventHandler);
    connect(this, &BlocBase::stateChanged, this, [this] { show(state()); });
    publishInitial();
}

void WatchersBloc::setToastSinkForTests(ToastSink sink) { toastSink() = std::move(sink); }

bool WatchersBloc::matches(const Watcher &user, const QString &query)
{
    const QString q = query.toLower();
    return user.displayName.value_or(QString()).toLower().contains(q) ||
           user.name.value_or(QString()).toLower().contains(q);
}

QString WatchersBloc::userId(const Watcher &user, bool cloud)
{
    return (cloud ? user.accountId : user.name).value_or(QString());
}

QVariantList WatchersBloc::watcherMaps(const QList<Watcher> &watchers)
{
    QVariantList out;
    for (const Watcher &w : watchers) {
        QVariantMap m = w.toJson().toVariant().toMap();
        // The user reader needs the avatar member, even for a user without pictures.
        if (!m.contains(u"avatarUrls"_s))
            m.insert(u"avatarUrls"_s, QVariantMap());
        m.insert(u"isWatching"_s, w.isWatching);
        out.push_back(m);
    }
    return out;
}

void WatchersBloc::initialize(const QVariant &issueKey, const QVariant &query, bool keepQuery)
{
    InitializeWatchersEvent e;
    if (issueKey.isValid() && !issueKey.isNull())
        e.issueKey = issueKey.toString();
    if (query.isValid() && !query.isNull())
        e.query = query.toString();
    if (keepQuery)
        e.keepQuery = true;
    add(std::move(e));
}

void WatchersBloc::toggleRow(int row)
{
    if (row < 0 || row >= m_rows.rows().size())
        return;
    const Watcher w = m_rows.rows().at(row);
    if (w.isWatching)
        add(DeleteWatcherEvent{w});
    else
        add(AddWatcherEvent{w});
}

void WatchersBloc::putWatchersFirst(bool allWatchers)
{
    QList<Watcher> rest;
    for (const Watcher &u : std::as_const(m_users))
        if (!m_watchers.contains(u))
            rest.push_back(u);
    QList<Watcher> out;
    for (const Watcher &w : std::as_const(m_watchers))
        if (allWatchers || matches(w, m_query))
            out.push_back(w);
    out.append(rest);
    m_users = std::move(out);
}

WatchersLoaded WatchersBloc::loaded(bool animate)
{
    WatchersLoaded s;
    s.users = m_users;
    s.watchers = m_watchers;
    s.animate = animate;
    s.serial = ++m_serial;
    return s;
}

void WatchersBloc::show(const WatchersState &state)
{
    m_rows.setLoading(std::holds_alternative<WatchersLoading>(state));
    if (const auto *l = std::get_if<WatchersLoaded>(&state))
        m_rows.setRows(l->users, std::nullopt);
    else if (const auto *b = std::get_if<WatcherLoading>(&state))
        m_rows.setRows(b->users, b->watcher);
    else
        m_rows.clear();
}

QCoro::Task<> WatchersBloc::initializeWatchersEventHandler(InitializeWatchersEvent event, Emitter emitter)
{
    if (event.issueKey)
        m_issueKey = *event.issueKey;
    m_startAt = 0;
    m_hasMore = true;
    if (!event.keepQuery.value_or(false))
        m_query = event.query.value_or(QString());
    // Nothing of an earlier opening or issue survives into this one.
    m_users.clear();
    m_watchers.clear();
    const quint64 generation = ++m_generation;
    emitter(WatchersLoading{});

    auto self = guard(this);
    auto usersCall = network::UsersApiCalls::searchUsers(m_query, 0);
    auto watchersCall = network::WatchesApiCalls::fetchWatchers(m_issueKey);
    auto usersResult = co_await std::move(usersCall);
    auto watchersResult = co_await std::move(watchersCall);
    if (!self || generation != m_generation)
        co_return; // a newer initialisation or search took over

    if (usersResult.isLeft() || watchersResult.isLeft()) {
        emitter(WatchersError{network::failureWords(usersResult.isLeft() ? usersResult.leftValue().message
                                                                          : watchersResult.leftValue().message)});
        co_return;
    }
    const auto &page = usersResult.rightValue();
    if (page.size() < pageSize)
        m_hasMore = false;
    m_users = rowsOf(page);
    m_watchers.clear();
    for (const Watcher &w : watchersResult.rightValue().watchers)
        m_watchers.push_back(w.copyWith(true));
    putWatchersFirst(false);
    if (m_users.isEmpty())
        emitter(WatchersEmpty{});
    else
        emitter(loaded(true));
}

QCoro::Task<> WatchersBloc::seachForAUserEventHandler(SearchForAUserEvent event, Emitter emitter)
{
    m_startAt = 0;
    m_hasMore = true;
    m_query = event.query;
    const quint64 generation = ++m_generation;
    emitter(WatchersLoading{});
    auto self = guard(this);
    auto result = co_await network::UsersApiCalls::searchUsers(m_query, 0);
    if (!self || generation != m_generation)
        co_return;
    if (result.isLeft()) {
        emitter(WatchersError{network::failureWords(result.leftValue().message)});
        co_return;
    }
    // A search does not test the page's length: the next end of list asks again.
    m_users = rowsOf(result.rightValue());
    putWatchersFirst(false);
    if (m_users.isEmpty())
        emitter(WatchersEmpty{});
    else
        emitter(loaded());
}

QCoro::Task<> WatchersBloc::fetchMoreUsersEventHandler(FetchMoreUsersEvent, Emitter emitter)
{
    if (!m_hasMore)
        co_return;
    m_startAt += pageSize;
    const qint64 asked = m_startAt;
    const quint64 generation = m_generation;
    auto self = guard(this);
    auto result = co_await network::UsersApiCalls::searchUsers(m_query, asked);
    if (!self || generation != m_generation)
        co_return;
    if (result.isLeft()) {
        // The page is asked for again at the next end of the list.
        if (m_startAt == asked)
            m_startAt -= pageSize;
    } else {
        if (result.rightValue().size() < pageSize)
            m_hasMore = false;
        m_users.append(rowsOf(result.rightValue()));
    }
    putWatchersFirst(true);
    emitter(loaded());
}

QCoro::Task<> WatchersBloc::addWatcherEventHandler(AddWatcherEvent event, Emitter emitter)
{
    co_await changeWatcher(std::move(event.watcher), true, std::move(emitter));
}

QCoro::Task<> WatchersBloc::deleteWatcherEventHandler(DeleteWatcherEvent event, Emitter emitter)
{
    co_await changeWatcher(std::move(event.watcher), false, std::move(emitter));
}

QCoro::Task<> WatchersBloc::changeWatcher(Watcher watcher, bool add, Emitter emitter)
{
    WatcherLoading busy;
    busy.watcher = watcher;
    busy.users = m_users;
    busy.serial = ++m_serial;
    emitter(busy);
    const QString issueKey = m_issueKey;
    const quint64 generation = m_generation;
    const QString id = userId(watcher, isCloud());
    auto self = guard(this);
    Either<network::ErrorDataModel, network::ApiService::NoValue> result = Right(network::ApiService::NoValue{});
    if (add)
        result = co_await network::WatchesApiCalls::addWatcher(issueKey, id);
    else
        result = co_await network::WatchesApiCalls::removeWatcher(issueKey, id);
    if (!self)
        co_return;
    const bool ok = result.isRight();
    if (ok && generation == m_generation) {
        for (Watcher &u : m_users)
            if (u == watcher)
                u = u.copyWith(add);
        if (add)
            m_watchers.push_back(watcher.copyWith(true));
        else
            m_watchers.removeAll(watcher);
    }
    const QString name = watcher.displayName.value_or(QString());
    const QString message =
        ok ? (add ? textFor(u"watcherAdded"_s, u"%1 now watches this issue"_s)
                  : textFor(u"watcherRemoved"_s, u"%1 no longer watches this issue"_s))
                 .arg(name)
           : network::actionFailed(textFor(u"error"_s, u"Error"_s) + u", "_s + name + u" \n "_s +
                                       (add ? textFor(u"couldntBeAdded"_s, u"Couldn't be added"_s)
                                            : textFor(u"couldntBeRemoved"_s, u"Couldn't be removed"_s)),
                                   network::failureWords(result.leftValue().message));
    if (generation != m_generation)
        co_return; // another opening: its list is not this one
    WatchersLoaded s = loaded();
    s.succeeded = ok;
    s.watcher = watcher;
    s.added = add;
    emitter(s);
    if (toastSink())
        toastSink()(message);
    else
        CommonFunctions::showToast(message);
}

QVariantMap WatchersBloc::toMap(const WatchersState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, WatchersInitial>)
                return {{u"kind"_s, u"initial"_s}};
            else if constexpr (std::is_same_v<S, WatchersLoading>)
                return {{u"kind"_s, u"loading"_s}};
            else if constexpr (std::is_same_v<S, WatchersEmpty>)
                return {{u"kind"_s, u"empty"_s}};
            else if constexpr (std::is_same_v<S, WatchersError>)
                return {{u"kind"_s, u"error"_s}, {u"message"_s, s.message}};
            else if constexpr (std::is_same_v<S, WatcherLoading>)
                return {{u"kind"_s, u"watcherLoading"_s}};
            else
                return {{u"kind"_s, u"loaded"_s},
                        {u"watchers"_s, WatchersBloc::watcherMaps(s.watchers)},
                        {u"animate"_s, s.animate},
                        {u"serial"_s, s.serial}};
        },
        state);
}

} // namespace orvane::watchers

#include "moc_watchers_bloc.cpp"

template class orvane::bloc::Bloc<orvane::watchers::WatchersBloc::EventType, orvane::watchers::WatchersBloc::StateType>;
