#include "app/screens/comments_screen/bloc/assignee_bloc.h"

#include "app/network/extensions/users/users_api_calls.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::comments {

AssigneeBloc::AssigneeBloc(AssigneeServices services, QObject *parent)
    : Bloc(AssigneeInitial{}, parent), m_services(std::move(services))
{
    if (!m_services.mentionUser)
        m_services.mentionUser = &network::UsersApiCalls::mentionUser;
    if (!m_services.mentionUserInCreate)
        m_services.mentionUserInCreate = &network::UsersApiCalls::mentionUserInCreate;
    if (!m_services.clock)
        m_services.clock = makeTimerDebounceClock();
    on<RequestAllUsers>(&AssigneeBloc::onRequest, bloc::Transformer::Concurrent);
    publishInitial();
}

void AssigneeBloc::request(RequestAllUsers event)
{
    QPointer<AssigneeBloc> self(this);
    m_services.clock->schedule(m_services.debounceMs, [self, event = std::move(event)] {
        if (self)
            self->add(event);
    });
}

void AssigneeBloc::requestAllUsers(const QString &issueKey, const QString &query, bool inCreate,
                                   const QString &projectKey)
{
    request(RequestAllUsers{issueKey, query, inCreate, projectKey});
}

void AssigneeBloc::cancelPending()
{
    m_services.clock->cancel();
    // A search already sent is not shown any more either.
    ++m_generation;
}

QCoro::Task<> AssigneeBloc::onRequest(RequestAllUsers event, bloc::Emitter<AssigneeState> emitter)
{
    const int generation = ++m_generation;
    emitter(AllUsersLoading{++m_revision});
    auto self = guard(this);
    std::optional<json::JsonValue> reply;
    if (event.inCreate)
        reply = co_await m_services.mentionUserInCreate(event.projectKey, event.query);
    else
        reply = co_await m_services.mentionUser(event.issueKey, event.query);
    if (!self || generation != m_generation)
        co_return;
    if (!reply) {
        emitter(ErrorLoadingAllUsers{u"Error, Try Again"_s, ++m_revision});
        co_return;
    }
    if (!reply->node().isList()) {
        emitter(ErrorLoadingAllUsers{u"The user search did not answer a list"_s, ++m_revision});
        co_return;
    }
    m_users = *reply;
    emitter(AllUsersLoaded{m_users, ++m_revision});
}

QVariantMap AssigneeBloc::toMap(const AssigneeState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, AssigneeInitial>)
                return {{u"kind"_s, u"AssigneeInitial"_s}, {u"revision"_s, s.revision}};
            else if constexpr (std::is_same_v<S, AllUsersLoading>)
                return {{u"kind"_s, u"AllUsersLoading"_s}, {u"revision"_s, s.revision}};
            else if constexpr (std::is_same_v<S, AllUsersLoaded>)
                return {{u"kind"_s, u"AllUsersLoaded"_s}, {u"users"_s, s.users.toVariant()},
                        {u"revision"_s, s.revision}};
            else
                return {{u"kind"_s, u"ErrorLoadingAllUsers"_s}, {u"message"_s, s.message},
                        {u"revision"_s, s.revision}};
        },
        state);
}

} // namespace orvane::comments

#include "moc_assignee_bloc.cpp"

template class orvane::bloc::Bloc<orvane::comments::AssigneeBloc::EventType, orvane::comments::AssigneeBloc::StateType>;
