#pragma once

// CredentialsBloc: signs a user in with a user name and a password, sent as
// HTTP Basic credentials (as a rule a Data Center site before 8.14.0, or one
// given as a bare IP address), and stores the account. When the site answers
// the user check with an HTML page, the service desk is asked whether the
// person is a portal-only customer; such a person is sent to the customer app.
// The sign-in requests carry only the credential being tested. One instance
// lives for the whole process.

#include "app/core/bloc/bloc.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <variant>

namespace orvane {

class AppBloc;

namespace credentials {

struct LoginOnPressed {
    QString username;
    QString password;
    QString url; // empty: the flavour's preset site
};
struct HowToLoginOnTap {};
using CredentialsEvent = std::variant<LoginOnPressed, HowToLoginOnTap>;

} // namespace credentials

struct CredentialsInitial {
    friend bool operator==(const CredentialsInitial &, const CredentialsInitial &) = default;
};
struct CredentialsLoading {
    friend bool operator==(const CredentialsLoading &, const CredentialsLoading &) = default;
};
struct CredentialsEmpty {
    QString message;
    friend bool operator==(const CredentialsEmpty &, const CredentialsEmpty &) = default;
};
// The HTTP status of the failing reply, else 0.
struct CredentialsError {
    int statusCode = 0;
    // What happened, in words, when it was not a refusal the screen names
    // itself (401: wrong credentials, 403: a captcha); empty otherwise.
    QString reason = {};
    friend bool operator==(const CredentialsError &, const CredentialsError &) = default;
};
// The person is a portal-only service-desk customer.
struct CredentialCheckUser {
    QString url;
    QString customerUserName;
    friend bool operator==(const CredentialCheckUser &, const CredentialCheckUser &) = default;
};
struct CredentialsSuccess {
    QString displayName;
    friend bool operator==(const CredentialsSuccess &, const CredentialsSuccess &) = default;
};
using CredentialsState = std::variant<CredentialsInitial, CredentialsLoading, CredentialsEmpty, CredentialsError,
                                      CredentialCheckUser, CredentialsSuccess>;

class CredentialsBloc : public bloc::Bloc<credentials::CredentialsEvent, CredentialsState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("CredentialsBloc is created by the bloc registry")

public:
    // `appBloc` stores the account; the registry's when null.
    explicit CredentialsBloc(AppBloc *appBloc = nullptr, QObject *parent = nullptr);

    Q_INVOKABLE void loginOnPressed(const QString &username, const QString &password, const QString &url)
    {
        add(credentials::LoginOnPressed{username, password, url});
    }
    Q_INVOKABLE void howToLoginOnTap() { add(credentials::HowToLoginOnTap{}); }

    // The address of the customer app's sign-in for a site and a user.
    Q_INVOKABLE static QUrl customerAppAddress(const QString &url, const QString &userName);

protected:
    QVariantMap toMap(const CredentialsState &state) const override;

private:
    QCoro::Task<> onLogin(credentials::LoginOnPressed event, bloc::Emitter<CredentialsState> emitter);
    QCoro::Task<> onHowToLogin(credentials::HowToLoginOnTap event, bloc::Emitter<CredentialsState> emitter);
    AppBloc *appBloc() const;

    QPointer<AppBloc> m_appBloc;
};

} // namespace orvane

extern template class orvane::bloc::Bloc<orvane::CredentialsBloc::EventType, orvane::CredentialsBloc::StateType>;
