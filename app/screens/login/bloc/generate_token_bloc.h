#pragma once

// GenerateTokenBloc: signs a user in with a token and stores the account. On
// Jira Cloud the user gives an e-mail address and an API token, sent as HTTP
// Basic credentials; on Data Center (8.14.0 and later) a user name and a
// personal access token, sent as a Bearer token. The sign-in requests carry
// only the credential being tested. The account is stored and made current
// through AppBloc once both checks succeeded. One instance lives for the whole
// process.

#include "app/core/bloc/bloc.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <variant>

namespace orvane {

class AppBloc;

struct LoginOnPressed {
    QString url;
    QString email; // the e-mail address (Cloud) or the user name (personal access token)
    QString token;
    bool isPAT = false;
    QString customDomain;
};
struct GenerateTokenOnPress {
    QString url;
    QString email;
};
using GenerateTokenEvent = std::variant<LoginOnPressed, GenerateTokenOnPress>;

struct GenerateTokenInitial {
    friend bool operator==(const GenerateTokenInitial &, const GenerateTokenInitial &) = default;
};
struct GenerateTokenLoading {
    friend bool operator==(const GenerateTokenLoading &, const GenerateTokenLoading &) = default;
};
struct GenerateTokenInvalidData {
    QString message;
    friend bool operator==(const GenerateTokenInvalidData &, const GenerateTokenInvalidData &) = default;
};
// `reason`: what happened, in words, when it was not the site refusing the
// token or the user (401, 403, 404); empty then, and the screen says the
// token or the user is not correct.
struct GenerateTokenError {
    QString reason = {};
    friend bool operator==(const GenerateTokenError &, const GenerateTokenError &) = default;
};
struct GenerateTokenSuccess {
    QString displayName;
    friend bool operator==(const GenerateTokenSuccess &, const GenerateTokenSuccess &) = default;
};
struct GenerateTokenGoToWebView {
    friend bool operator==(const GenerateTokenGoToWebView &, const GenerateTokenGoToWebView &) = default;
};
using GenerateTokenState = std::variant<GenerateTokenInitial, GenerateTokenLoading, GenerateTokenInvalidData,
                                        GenerateTokenError, GenerateTokenSuccess, GenerateTokenGoToWebView>;

class GenerateTokenBloc : public bloc::Bloc<GenerateTokenEvent, GenerateTokenState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("GenerateTokenBloc is created by the bloc registry")

public:
    // `appBloc` stores the account; the registry's when null.
    explicit GenerateTokenBloc(AppBloc *appBloc = nullptr, QObject *parent = nullptr);

    static QString invalidDataMessage();
    // The whole text is an e-mail address.
    static bool isValidEmail(const QString &text);

    Q_INVOKABLE void loginOnPressed(const QString &url, const QString &email, const QString &token, bool isPAT,
                                    const QString &customDomain)
    {
        add(LoginOnPressed{url, email, token, isPAT, customDomain});
    }
    Q_INVOKABLE void generateTokenOnPress(const QString &url, const QString &email)
    {
        add(GenerateTokenOnPress{url, email});
    }

protected:
    QVariantMap toMap(const GenerateTokenState &state) const override;

private:
    QCoro::Task<> onLogin(LoginOnPressed event, bloc::Emitter<GenerateTokenState> emitter);
    QCoro::Task<> onGenerateToken(GenerateTokenOnPress event, bloc::Emitter<GenerateTokenState> emitter);
    AppBloc *appBloc() const;

    QPointer<AppBloc> m_appBloc;
};

} // namespace orvane

extern template class orvane::bloc::Bloc<orvane::GenerateTokenBloc::EventType, orvane::GenerateTokenBloc::StateType>;
