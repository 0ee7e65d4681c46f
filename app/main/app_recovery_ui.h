#pragma once

// What the response router shows when a sign-in has expired, a client
// certificate is missing or a Tempo token is needed: toasts through the
// toast bar, and the recovery screens through AppNavigator. The screens
// belong to the sign-in, certificate and Tempo areas; each is a QML file at
// a fixed address (defaultScreen) that those areas provide, and tests may
// register others. A screen whose file is not there is logged and its
// recovery ends at once.
//
// Properties the screens are given:
//   LoginWebView       baseUrl, title, customDomain (""), isApiService (true)
//   GenerateToken      url, user ({baseUrl, username, accountId} of the current account),
//                      isPAT (true), fromUrlScreen (false), customDomain ("")
//   CertificatePicker  none (pushed over the current page)
//   TempoToken         none (pushed over the current page)

#include "app/network/app_service/response_router.h"

#include <QUrl>

#include <functional>

namespace orvane {

class AppRecoveryUi final : public network::RecoveryUi
{
public:
    enum class Screen { LoginWebView, GenerateToken, CertificatePicker, TempoToken };

    // The address each area puts its screen at.
    static QUrl defaultScreen(Screen screen);
    // Shows `file` for `screen` from now on; an empty URL goes back to the default.
    static void registerScreen(Screen screen, const QUrl &file);
    static QUrl screen(Screen screen);

    // The text of the certificate toast.
    static QString certificateErrorText();

    QString translate(const QString &key) override;
    void showToast(const QString &text) override;
    void removeAllToastBars() override;
    void showCertificateToast(std::function<void()> closed) override;
    void replaceWithLoginWebView(const QString &baseUrl, const QString &title, std::function<void()> finished) override;
    void replaceWithGenerateToken(const QString &baseUrl, std::function<void()> finished) override;
    void pushTempoTokenScreen() override;
};

namespace updates {
class UpdatePresenterBridge;
}

// The update manager's presenter for the whole process (its What's New
// request, whatsNewRequested, is for the What's New page to answer).
updates::UpdatePresenterBridge *appUpdatePresenter();

// Re-checks the stored personal access token: the current user with the
// stored header; true when the site answers.
QCoro::Task<bool> checkStoredToken(QString baseUrl, network::HeaderMap headers);

// Installs AppRecoveryUi and the stored-token check on the response router, and shows the toasts of the
// link launcher and the update manager with the toast bar, the update screen
// with the navigator. Safe to call again.
void wireToastAndRecoverySeams();

} // namespace orvane
