#pragma once

// Who watches one issue: the site's users with the issue's watchers first,
// paged in 50 at a time and narrowed by a search, with an eye per row that
// adds or removes that user as a watcher. One instance serves every opening
// of the watchers page (the bloc registry); each opening starts afresh.

#include "app/core/bloc/bloc.h"
#include "app/network/responses/jira_user.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <variant>

namespace orvane::watchers {

using responses::jira_user::Watcher;

// --- events ---

struct AddWatcherEvent {
    Watcher watcher;
};
struct DeleteWatcherEvent {
    Watcher watcher;
};
struct InitializeWatchersEvent {
    std::optional<QString> issueKey;
    std::optional<QString> query;
    std::optional<bool> keepQuery;
};
struct SearchForAUserEvent {
    QString query;
};
struct FetchMoreUsersEvent {};

using WatchersEvent =
    std::variant<AddWatcherEvent, DeleteWatcherEvent, InitializeWatchersEvent, SearchForAUserEvent, FetchMoreUsersEvent>;

// --- states ---
// A list state carries a serial, so two lists one after another always show.

struct WatchersInitial {
    friend bool operator==(const WatchersInitial &, const WatchersInitial &) = default;
};
struct WatchersLoading {
    friend bool operator==(const WatchersLoading &, const WatchersLoading &) = default;
};
struct WatchersLoaded {
    QList<Watcher> users;
    QList<Watcher> watchers;
    std::optional<bool> succeeded;
    std::optional<Watcher> watcher;
    bool added = false;
    bool animate = false;
    quint64 serial = 0;
    friend bool operator==(const WatchersLoaded &a, const WatchersLoaded &b) { return a.serial == b.serial; }
};
struct WatchersEmpty {
    friend bool operator==(const WatchersEmpty &, const WatchersEmpty &) = default;
};
// The list could not be read; `message` says why in words.
struct WatchersError {
    QString message;
    friend bool operator==(const WatchersError &, const WatchersError &) = default;
};
struct WatcherLoading {
    Watcher watcher;
    QList<Watcher> users;
    quint64 serial = 0;
    friend bool operator==(const WatcherLoading &a, const WatcherLoading &b) { return a.serial == b.serial; }
};

using WatchersState =
    std::variant<WatchersInitial, WatchersLoading, WatchersLoaded, WatchersEmpty, WatchersError, WatcherLoading>;

// The rows on screen. A longer list that starts with the rows shown is
// appended; any other list replaces them.
class WatchersListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the rows belong to the WatchersBloc")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    enum Role {
        DisplayNameRole = Qt::UserRole,
        EmailRole,
        AvatarRole,
        WatchingRole,
        BusyRole,
    };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Watcher> &rows() const { return m_rows; }
    void setRows(const QList<Watcher> &rows, const std::optional<Watcher> &busy);
    void clear();
    bool loading() const { return m_loading; }
    void setLoading(bool loading);

    // The text a row shows: the display name, else the name, else "watcher".
    static QString rowName(const Watcher &w);

Q_SIGNALS:
    void countChanged();
    void loadingChanged();

private:
    QList<Watcher> m_rows;
    std::optional<Watcher> m_busy;
    bool m_loading = false;
};

class WatchersBloc : public bloc::Bloc<WatchersEvent, WatchersState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the app-wide watchers bloc comes from BlocRegistry")
    Q_PROPERTY(orvane::watchers::WatchersListModel *rows READ rows CONSTANT)

public:
    static constexpr qint64 pageSize = 50;

    explicit WatchersBloc(QObject *parent = nullptr);

    WatchersListModel *rows() { return &m_rows; }
    const QList<Watcher> &users() const { return m_users; }
    const QList<Watcher> &watchers() const { return m_watchers; }
    qint64 startAt() const { return m_startAt; }
    bool hasMore() const { return m_hasMore; }
    QString query() const { return m_query; }
    QString issueKey() const { return m_issueKey; }

    // For the page.
    Q_INVOKABLE void initialize(const QVariant &issueKey, const QVariant &query = {}, bool keepQuery = false);
    Q_INVOKABLE void search(const QString &query) { add(SearchForAUserEvent{query}); }
    Q_INVOKABLE void fetchMore() { add(FetchMoreUsersEvent{}); }
    // The eye of a row: removes a watching user, adds any other.
    Q_INVOKABLE void toggleRow(int row);
    // The last loaded watcher list as the page returns it (user maps).
    static QVariantList watcherMaps(const QList<Watcher> &watchers);

    // Whether a user matches the query (display name, else name).
    static bool matches(const Watcher &user, const QString &query);
    // The user id an add or remove sends: account id (Cloud) or name.
    static QString userId(const Watcher &user, bool cloud);

    // Where the toasts go (default: the app's toast bar).
    using ToastSink = std::function<void(const QString &)>;
    static void setToastSinkForTests(ToastSink sink);

protected:
    QVariantMap toMap(const WatchersState &state) const override;

private:
    using Emitter = bloc::Emitter<WatchersState>;

    QCoro::Task<> addWatcherEventHandler(AddWatcherEvent event, Emitter emitter);
    QCoro::Task<> deleteWatcherEventHandler(DeleteWatcherEvent event, Emitter emitter);
    QCoro::Task<> initializeWatchersEventHandler(InitializeWatchersEvent event, Emitter emitter);
    QCoro::Task<> seachForAUserEventHandler(SearchForAUserEvent event, Emitter emitter);
    QCoro::Task<> fetchMoreUsersEventHandler(FetchMoreUsersEvent event, Emitter emitter);
    QCoro::Task<> changeWatcher(Watcher watcher, bool add, Emitter emitter);

    // Rows equal to a watcher go; the watchers (all, or those matching the
    // query) come first.
    void putWatchersFirst(bool allWatchers);
    WatchersLoaded loaded(bool animate = false);
    void show(const WatchersState &state);

    WatchersListModel m_rows;
    QList<Watcher> m_users;
    QList<Watcher> m_watchers;
    qint64 m_startAt = 0;
    QString m_query;
    QString m_issueKey;
    bool m_hasMore = true;
    // A new initialisation or search makes every earlier answer stale.
    quint64 m_generation = 0;
    quint64 m_serial = 0;
};

} // namespace orvane::watchers

extern template class orvane::bloc::Bloc<orvane::watchers::WatchersBloc::EventType, orvane::watchers::WatchersBloc::StateType>;
