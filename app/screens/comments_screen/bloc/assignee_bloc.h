#pragma once

// The users offered when a mention is typed in the editor. Requests are
// debounced: one goes out only when no newer one came within the delay
// (500 ms); the searches that go out run side by side. Only the reply to the
// latest search is shown: a reply to an older one is dropped. Every state
// carries a new revision, so each one is delivered.

#include "app/core/bloc/bloc.h"
#include "app/core/json/json.h"
#include "app/app_util/debounce_clock.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvane::comments {

struct RequestAllUsers {
    QString issueKey;
    QString query;
    bool inCreate = false;
    QString projectKey;
};
using AssigneeEvent = std::variant<RequestAllUsers>;

struct AssigneeInitial {
    int revision = 0;
    friend bool operator==(const AssigneeInitial &, const AssigneeInitial &) = default;
};
struct AllUsersLoading {
    int revision = 0;
    friend bool operator==(const AllUsersLoading &, const AllUsersLoading &) = default;
};
struct AllUsersLoaded {
    json::JsonValue users; // the list exactly as the server sent it
    int revision = 0;
    friend bool operator==(const AllUsersLoaded &, const AllUsersLoaded &) = default;
};
struct ErrorLoadingAllUsers {
    QString message;
    int revision = 0;
    friend bool operator==(const ErrorLoadingAllUsers &, const ErrorLoadingAllUsers &) = default;
};
using AssigneeState = std::variant<AssigneeInitial, AllUsersLoading, AllUsersLoaded, ErrorLoadingAllUsers>;

// Seams: the two searches (the REST calls by default) and the clock.
struct AssigneeServices {
    std::function<QCoro::Task<std::optional<json::JsonValue>>(QString issueKey, QString query)> mentionUser;
    std::function<QCoro::Task<std::optional<json::JsonValue>>(QString projectKey, QString query)> mentionUserInCreate;
    std::shared_ptr<DebounceClock> clock;
    int debounceMs = 500;
};

class AssigneeBloc : public bloc::Bloc<AssigneeEvent, AssigneeState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AssigneeBloc comes from the bloc registry")

public:
    explicit AssigneeBloc(AssigneeServices services = {}, QObject *parent = nullptr);

    // The debounced entry: the event is handled once no newer one came within the delay.
    void request(RequestAllUsers event);
    Q_INVOKABLE void requestAllUsers(const QString &issueKey, const QString &query, bool inCreate,
                                     const QString &projectKey);
    // Drops a search still waiting for its delay (the list closed).
    Q_INVOKABLE void cancelPending();

    const json::JsonValue &users() const { return m_users; }

protected:
    QVariantMap toMap(const AssigneeState &state) const override;

private:
    QCoro::Task<> onRequest(RequestAllUsers event, bloc::Emitter<AssigneeState> emitter);

    AssigneeServices m_services;
    json::JsonValue m_users;
    int m_revision = 0;
    int m_generation = 0;
};

} // namespace orvane::comments

extern template class orvane::bloc::Bloc<orvane::comments::AssigneeBloc::EventType, orvane::comments::AssigneeBloc::StateType>;
