#pragma once

// The assignee picker's bloc (app-wide): the users Jira reports as assignable
// for an issue, "Unassigned" first when no text is searched. A request that a
// newer one has superseded is dropped; a failed request shows no users of
// another issue: an empty list ("Unassigned" alone when no text is searched).

#include "app/core/bloc/bloc.h"
#include "app/network/responses/jira_user.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

namespace orvane::issue_list {

using JiraUser = responses::jira_user::JiraUser;

struct GetAssignees {
    QString issueKey;
    QString projectKey;
    std::optional<QString> searchText;
};
using AssigneesEvent = std::variant<GetAssignees>;

struct AssigneesInitial {
    friend bool operator==(const AssigneesInitial &, const AssigneesInitial &) = default;
};
struct AssigneesLoading {
    friend bool operator==(const AssigneesLoading &, const AssigneesLoading &) = default;
};
struct AssigneesLoaded {
    QList<JiraUser> users;
    // Users compare by all they carry (JiraUser's own equality looks at "self" only).
    friend bool operator==(const AssigneesLoaded &a, const AssigneesLoaded &b)
    {
        if (a.users.size() != b.users.size())
            return false;
        for (qsizetype i = 0; i < a.users.size(); ++i)
            if (!(a.users.at(i).toJson() == b.users.at(i).toJson()))
                return false;
        return true;
    }
};
using AssigneesState = std::variant<AssigneesInitial, AssigneesLoading, AssigneesLoaded>;

// The rows the picker shows.
class AssigneeListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AssigneesBloc")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role { DisplayNameRole = Qt::UserRole + 1, SecondLineRole, AvatarUrlRole, AccountIdRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_users.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setUsers(const QList<JiraUser> &users);
    const QList<JiraUser> &users() const { return m_users; }

Q_SIGNALS:
    void countChanged();

private:
    QList<JiraUser> m_users;
};

class AssigneesBloc : public bloc::Bloc<AssigneesEvent, AssigneesState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AssigneesBloc comes from the bloc registry")
    Q_PROPERTY(orvane::issue_list::AssigneeListModel *users READ users CONSTANT)
public:
    explicit AssigneesBloc(QObject *parent = nullptr);

    AssigneeListModel *users() const { return m_model; }
    // The users of the last successful request.
    const QList<JiraUser> &lastUsers() const { return m_lastUsers; }

    // For views: the search text is absent when the picker opens.
    Q_INVOKABLE void getAssignees(const QString &issueKey, const QString &projectKey, const QVariant &searchText);
    // The user of a row as a map the caller can read back (empty when gone).
    Q_INVOKABLE QVariantMap userAt(int row) const;

protected:
    QVariantMap toMap(const AssigneesState &state) const override;

private:
    QCoro::Task<> onGetAssignees(GetAssignees event, bloc::Emitter<AssigneesState> emitter);
    void syncModel();

    AssigneeListModel *m_model;
    QList<JiraUser> m_lastUsers;
};

} // namespace orvane::issue_list

extern template class orvane::bloc::Bloc<orvane::issue_list::AssigneesBloc::EventType, orvane::issue_list::AssigneesBloc::StateType>;
