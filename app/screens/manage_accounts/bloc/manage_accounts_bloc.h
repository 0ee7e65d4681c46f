#pragma once

// ManageAccountsBloc: the account list of "My Accounts". It follows the
// store's watch of every account and holds the page's state; switching to an
// account and deleting one are its invokables, run as the page asks.
//
// Rows are listed by activation time, the most recently activated first.

#include "app/core/bloc/bloc.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/local_data/local_database/watch_stream.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <variant>

namespace orvane::manage_accounts {

// The rows of the latest account list, as the page shows them.
class ManageAccountsListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ManageAccountsBloc")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    enum Role { UserIdRole = Qt::UserRole + 1, EmailRole, SiteRole, AvatarUrlRole, IsLoggedInRole, IsCurrentRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool loading() const { return m_loading; }

    // Sorts by activation time (newest first) and replaces the rows.
    void setUsers(QList<local_data::User> users);
    void setLoading(bool loading);
    const QList<local_data::User> &users() const { return m_rows; }
    std::optional<local_data::User> user(qint64 userId) const;
    // The site a row shows: the custom Cloud domain when set, else the base URL.
    static QString siteOf(const local_data::User &user);

Q_SIGNALS:
    void countChanged();
    void loadingChanged();

private:
    QList<local_data::User> m_rows;
    bool m_loading = true;
};

struct RequestAllUsers {};
struct HideBackBtn {};
struct DeleteUser {
    local_data::User user;
    // The current account was deleted: the list comes back without the back arrow.
    bool hideBack = false;
};

struct ManageAccountsInitial {
    friend bool operator==(const ManageAccountsInitial &, const ManageAccountsInitial &) = default;
};
struct ManageAccountsLoading {
    friend bool operator==(const ManageAccountsLoading &, const ManageAccountsLoading &) = default;
};
// `generation` tells one subscription from the next.
struct ManageAccountsUsersLoaded {
    bool showBack = true;
    int generation = 0;
    friend bool operator==(const ManageAccountsUsersLoaded &, const ManageAccountsUsersLoaded &) = default;
};
struct ManageAccountsSwitchLoading {
    qint64 userId = 0;
    ManageAccountsUsersLoaded loaded;
    friend bool operator==(const ManageAccountsSwitchLoading &, const ManageAccountsSwitchLoading &) = default;
};
struct ManageAccountsError {
    QString message;
    friend bool operator==(const ManageAccountsError &, const ManageAccountsError &) = default;
};
using ManageAccountsState = std::variant<ManageAccountsInitial, ManageAccountsLoading, ManageAccountsUsersLoaded,
                                         ManageAccountsSwitchLoading, ManageAccountsError>;
struct SetManageAccountState {
    ManageAccountsState state;
};
using ManageAccountsEvent = std::variant<RequestAllUsers, HideBackBtn, SetManageAccountState, DeleteUser>;

class ManageAccountsBloc : public bloc::Bloc<ManageAccountsEvent, ManageAccountsState>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::manage_accounts::ManageAccountsListModel *accounts READ accounts CONSTANT)
    // True once the watched list came back empty (the page then shows the URL screen alone).
    Q_PROPERTY(bool listEmptied READ listEmptied NOTIFY listEmptiedChanged)

public:
    explicit ManageAccountsBloc(QObject *parent = nullptr);
    ~ManageAccountsBloc() override;

    ManageAccountsListModel *accounts() { return &m_model; }
    bool listEmptied() const { return m_listEmptied; }

    Q_INVOKABLE void requestAllUsers() { add(RequestAllUsers{}); }
    Q_INVOKABLE void hideBackBtn() { add(HideBackBtn{}); }
    // Stops and resumes following the store (while the URL screen is open over the list).
    Q_INVOKABLE void pauseUpdates() { m_paused = true; }
    Q_INVOKABLE void resumeUpdates();

    // A row tapped: a signed-in account is activated (false when a switch
    // already runs or the row is gone), once the discard dialog let go of
    // any input not saved; a signed-out one is handed back for
    // signing in again (the page opens the URL screen with it).
    Q_INVOKABLE bool switchAccountTo(qint64 userId);
    // The values the URL screen re-signs a signed-out account in with.
    Q_INVOKABLE QVariantMap accountValues(qint64 userId) const;
    // Deletes the account (after the page's confirmation).
    Q_INVOKABLE void deleteAccount(qint64 userId);
    // The add button: clears the form choices of the current account.
    Q_INVOKABLE void prepareNewAccount();

Q_SIGNALS:
    void listEmptiedChanged();
    // The activation finished (whatever its outcome): the page restarts the shell.
    void switched();

protected:
    QVariantMap toMap(const ManageAccountsState &state) const override;

private:
    QCoro::Task<> onRequestAllUsers(RequestAllUsers event, bloc::Emitter<ManageAccountsState> emitter);
    QCoro::Task<> onHideBackBtn(HideBackBtn event, bloc::Emitter<ManageAccountsState> emitter);
    QCoro::Task<> onSetState(SetManageAccountState event, bloc::Emitter<ManageAccountsState> emitter);
    QCoro::Task<> onDeleteUser(DeleteUser event, bloc::Emitter<ManageAccountsState> emitter);
    QCoro::Task<> load(bool showBack, bloc::Emitter<ManageAccountsState> emitter);
    QCoro::Task<> switchAfterAsking(local_data::User user, ManageAccountsUsersLoaded shown);
    QCoro::Task<> activate(local_data::User user, ManageAccountsUsersLoaded loaded);
    QCoro::Task<> removeAccount(local_data::User user);
    void watchChanged();
    void tellCreateForm();

    ManageAccountsListModel m_model;
    std::unique_ptr<local_data::WatchStream<local_data::User>> m_watch;
    int m_generation = 0;
    bool m_paused = false;
    bool m_listEmptied = false;
};

} // namespace orvane::manage_accounts

extern template class orvane::bloc::Bloc<orvane::manage_accounts::ManageAccountsBloc::EventType, orvane::manage_accounts::ManageAccountsBloc::StateType>;
