#include "app/screens/issue_list_screen/assignee_picker/assignees_bloc.h"

#include "app/app_util/common_functions.h"
#include "app/network/extensions/users/users_api_calls.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_list {

// ---- AssigneeListModel ----

QVariant AssigneeListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const JiraUser &u = m_users.at(index.row());
    switch (role) {
    case DisplayNameRole:
        return u.displayName.value_or(QString());
    case SecondLineRole:
        // The "Unassigned" entry's name is the site's "-1", no text for a person.
        if (u.accountId == u"-1"_s || u.name == u"-1"_s)
            return QString();
        return u.name ? *u.name : u.emailAddress.value_or(QString());
    case AvatarUrlRole: {
        const std::optional<QString> url = u.avatarUrls ? u.avatarUrls->avatar48 : std::nullopt;
        return url ? CommonFunctions::getImageUrl(url) : QString();
    }
    case AccountIdRole:
        return u.accountId.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> AssigneeListModel::roleNames() const
{
    return {{DisplayNameRole, "displayName"},
            {SecondLineRole, "secondLine"},
            {AvatarUrlRole, "avatarUrl"},
            {AccountIdRole, "accountId"}};
}

void AssigneeListModel::setUsers(const QList<JiraUser> &users)
{
    beginResetModel();
    m_users = users;
    endResetModel();
    Q_EMIT countChanged();
}

// ---- AssigneesBloc ----

AssigneesBloc::AssigneesBloc(QObject *parent) : Bloc(AssigneesInitial{}, parent), m_model(new AssigneeListModel(this))
{
    // A newer search supersedes the one in flight: its answer is dropped.
    on<GetAssignees>(&AssigneesBloc::onGetAssignees, bloc::Transformer::Restartable);
    connect(this, &BlocBase::stateChanged, this, &AssigneesBloc::syncModel);
    publishInitial();
}

void AssigneesBloc::syncModel()
{
    const auto *loaded = std::get_if<AssigneesLoaded>(&state());
    m_model->setUsers(loaded ? loaded->users : QList<JiraUser>());
}

QCoro::Task<> AssigneesBloc::onGetAssignees(GetAssignees event, bloc::Emitter<AssigneesState> emitter)
{
    emitter(AssigneesLoading{});
    const QString text = event.searchText.value_or(QString());
    auto self = guard(this);
    auto result = co_await network::UsersApiCalls::fetchAssignees(event.issueKey, event.projectKey, text);
    if (!self || emitter.isDone())
        co_return;
    if (result.isLeft()) {
        // No error of its own: the users of the last answer that came, as
        // they were (without the "Unassigned" entry; none before any).
        emitter(AssigneesLoaded{m_lastUsers});
        co_return;
    }
    m_lastUsers = result.rightValue();
    QList<JiraUser> shown = m_lastUsers;
    if (text.isEmpty())
        shown.prepend(JiraUser::empty());
    emitter(AssigneesLoaded{shown});
}

void AssigneesBloc::getAssignees(const QString &issueKey, const QString &projectKey, const QVariant &searchText)
{
    GetAssignees e{issueKey, projectKey, std::nullopt};
    if (searchText.isValid() && !searchText.isNull())
        e.searchText = searchText.toString();
    add(e);
}

QVariantMap AssigneesBloc::userAt(int row) const
{
    if (row < 0 || row >= m_model->users().size())
        return {};
    return m_model->users().at(row).toJson().toVariant().toMap();
}

QVariantMap AssigneesBloc::toMap(const AssigneesState &state) const
{
    if (std::holds_alternative<AssigneesInitial>(state))
        return {{u"kind"_s, u"AssigneesInitial"_s}};
    if (std::holds_alternative<AssigneesLoading>(state))
        return {{u"kind"_s, u"AssigneesLoading"_s}};
    return {{u"kind"_s, u"AssigneesLoaded"_s}, {u"count"_s, int(std::get<AssigneesLoaded>(state).users.size())}};
}

} // namespace orvane::issue_list

#include "moc_assignees_bloc.cpp"

template class orvane::bloc::Bloc<orvane::issue_list::AssigneesBloc::EventType, orvane::issue_list::AssigneesBloc::StateType>;
