/*
 * Declares the bloc that answers a request event with a loading state and then with either the
 * roles or an error text. The read itself is a replaceable function in VisibilityServices, so the
 * bloc can run without the network layer. Besides the state that carried them, the last roles read
 * stay in the bloc.
 */
#pragma once

// The project roles a comment can be restricted to, for the visibility menu.
// Every state carries a new revision, so each one is delivered.

#include "app/core/bloc/bloc.h"
#include "app/network/responses/visibility_response.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <variant>

namespace orvane::comments {

using RolesModel = responses::visibility_response::RolesModel;

struct RequestVisibilty {
    QString key; // an issue key or a project key
};
using VisibilityEvent = std::variant<RequestVisibilty>;

struct VisibilityInitial {
    int revision = 0;
    friend bool operator==(const VisibilityInitial &, const VisibilityInitial &) = default;
};
struct VisibilityLoading {
    int revision = 0;
    friend bool operator==(const VisibilityLoading &, const VisibilityLoading &) = default;
};
struct VisibilityLoaded {
    QList<RolesModel> roles;
    int revision = 0;
    friend bool operator==(const VisibilityLoaded &, const VisibilityLoaded &) = default;
};
struct ErrorLoadingVisibility {
    QString message;
    int revision = 0;
    friend bool operator==(const ErrorLoadingVisibility &, const ErrorLoadingVisibility &) = default;
};
using VisibilityState = std::variant<VisibilityInitial, VisibilityLoading, VisibilityLoaded, ErrorLoadingVisibility>;

// An empty getAllVisibility is filled with the repository call by the bloc's constructor, so a
// default-made value will do.
struct VisibilityServices {
    std::function<QCoro::Task<QList<RolesModel>>(QString key)> getAllVisibility;
};

class VisibilityBloc : public bloc::Bloc<VisibilityEvent, VisibilityState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("VisibilityBloc comes from the bloc registry")

public:
    explicit VisibilityBloc(VisibilityServices services = {}, QObject *parent = nullptr);

    Q_INVOKABLE void requestVisibility(const QString &key) { add(RequestVisibilty{key}); }

    // The last list read with success: a request under way or a failed one leaves it as it was.
    // Empty before the first answer.
    const QList<RolesModel> &roles() const { return m_roles; }

protected:
    QVariantMap toMap(const VisibilityState &state) const override;

private:
    QCoro::Task<> onRequest(RequestVisibilty event, bloc::Emitter<VisibilityState> emitter);

    VisibilityServices m_services;
    QList<RolesModel> m_roles;
    // Raised for each state after the initial one: a first request gives loading 1 and its answer
    // 2.
    int m_revision = 0;
};

} // namespace orvane::comments

extern template class orvane::bloc::Bloc<orvane::comments::VisibilityBloc::EventType, orvane::comments::VisibilityBloc::StateType>;
