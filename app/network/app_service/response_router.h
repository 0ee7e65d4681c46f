#pragma once

// The response router of the callback request family: logs every routed
// response, recognises an expired sign-in, a missing client certificate, an
// expired personal access token and a missing Tempo token, starts the matching
// recovery, and hands the response to the callback it was given.

#include "app/network/app_service/api_types.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::network {

// A callback of the request family: takes one value (normally an ApiResponse,
// or the text a callback threw) and returns any value. It fails by throwing.
using ResponseCallback = std::function<QVariant(const QVariant &)>;

// The screens a recovery opens. The app installs its own; without one the
// router starts no recovery (there is nothing to show it on).
class RecoveryUi
{
public:
    virtual ~RecoveryUi() = default;
    // The current language's text for a key; empty when the table lacks it.
    virtual QString translate(const QString &key) = 0;
    virtual void showToast(const QString &text) = 0;
    virtual void removeAllToastBars() = 0;
    // The certificate toast with its "Configure" and close buttons; `closed`
    // runs when it goes away.
    virtual void showCertificateToast(std::function<void()> closed) = 0;
    // Replaces every page with the web-view sign-in for the site; `finished`
    // runs when that page's route completes.
    virtual void replaceWithLoginWebView(const QString &baseUrl, const QString &title,
                                         std::function<void()> finished) = 0;
    // Replaces every page with the token screen (personal-access-token mode).
    virtual void replaceWithGenerateToken(const QString &baseUrl, std::function<void()> finished) = 0;
    virtual void pushTempoTokenScreen() = 0;
};

class ResponseRouter
{
public:
    // Re-checks a personal access token: true when the site still accepts it.
    using TokenCheck = std::function<QCoro::Task<bool>(QString baseUrl, HeaderMap headers)>;

    static ResponseRouter &instance();

    void setRecoveryUi(std::shared_ptr<RecoveryUi> ui);
    void setTokenCheck(TokenCheck check); // default: GET /rest/gadget/1.0/currentUser answering 200

    // Routes one value: nothing, an ApiResponse or an ApiFailure (its response
    // is used). Returns what the callback returns, or nothing; throws
    // CallbackError for a value without a status, and whatever the callback throws.
    QVariant route(const ResponseCallback &callback, const std::optional<QString> &className, bool isLogin,
                   bool isTempo, const QVariant &value, const QString &url, bool isPostDataRequired = true,
                   const RequestBody &postData = {});

    // A recovery is on screen.
    bool sessionExpiredShown() const { return m_sessionExpiredShown; }
    // A token re-check is running.
    bool tokenCheckRunning() const { return m_tokenCheckRunning; }

    // Back to the start state (no recovery, default token check, no UI).
    void reset();

private:
    QCoro::Task<> checkToken(QString baseUrl, HeaderMap headers);
    void openLoginWebView();

    std::shared_ptr<RecoveryUi> m_ui;
    TokenCheck m_tokenCheck;
    bool m_sessionExpiredShown = false;
    bool m_tokenCheckRunning = false;
    quint64 m_generation = 0; // bumped by reset, so late completions of an old run are ignored
};

} // namespace orvane::network
