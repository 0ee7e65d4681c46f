#include "app/network/app_service/response_router.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/network/app_service/application_logger.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

const QRegularExpression &htmlTagPattern()
{
    static const QRegularExpression re(uR"(<\/?[\w\s=".':;#-\/?+]+>)"_s);
    return re;
}

QCoro::Task<bool> defaultTokenCheck(QString baseUrl, HeaderMap headers)
{
    RequestOptions request;
    request.method = u"GET"_s;
    request.url = baseUrl + u"/rest/gadget/1.0/currentUser"_s;
    request.headers = std::move(headers);
    request.sendAuthHeader = false; // the headers given are the credential to check
    const auto result = co_await ApiService::send(ApiService::sharedClient(), std::move(request));
    const auto *response = std::get_if<ApiResponse>(&result);
    co_return response && response->statusCode == 200;
}

bool isHtml(const ApiResponse &response)
{
    const auto values = response.headerValues("content-type");
    for (const auto &v : values) {
        if (v.contains("text/html"))
            return true;
    }
    return false;
}

} // namespace

ResponseRouter &ResponseRouter::instance()
{
    static ResponseRouter router;
    return router;
}

void ResponseRouter::setRecoveryUi(std::shared_ptr<RecoveryUi> ui) { m_ui = std::move(ui); }

void ResponseRouter::setTokenCheck(TokenCheck check) { m_tokenCheck = std::move(check); }

void ResponseRouter::reset()
{
    m_ui.reset();
    m_tokenCheck = nullptr;
    m_sessionExpiredShown = false;
    m_tokenCheckRunning = false;
    ++m_generation;
}

void ResponseRouter::openLoginWebView()
{
    const auto account = CurrentAccount::get();
    const quint64 generation = m_generation;
    m_ui->replaceWithLoginWebView(account ? account->baseUrl : QString(), m_ui->translate(u"ssoLoginUsingWeb"_s),
                                  [this, generation] {
                                      if (generation == m_generation)
                                          m_sessionExpiredShown = false;
                                  });
}

QCoro::Task<> ResponseRouter::checkToken(QString baseUrl, HeaderMap headers)
{
    const quint64 generation = m_generation;
    bool valid = false;
    try {
        const TokenCheck check = m_tokenCheck ? m_tokenCheck : TokenCheck(&defaultTokenCheck);
        valid = co_await check(baseUrl, headers);
    } catch (...) {
        valid = false; // a check that fails in any way counts as an expired token
    }
    if (generation != m_generation)
        co_return;
    m_tokenCheckRunning = false;
    if (valid || m_sessionExpiredShown || !m_ui)
        co_return;
    const auto texts = localization::AppLocalization::current();
    const QString english = u"Session Expired! Generate a new token."_s;
    m_ui->showToast(texts ? texts->text(u"sessionExpiredGenerateToken"_s, english) : english);
    m_sessionExpiredShown = true;
    m_ui->replaceWithGenerateToken(baseUrl, [this, generation] {
        if (generation == m_generation)
            m_sessionExpiredShown = false;
    });
}

QVariant ResponseRouter::route(const ResponseCallback &callback, const std::optional<QString> &className,
                               bool isLogin, bool isTempo, const QVariant &value, const QString &url,
                               bool isPostDataRequired, const RequestBody &postData)
{
    const QString functionName = className ? *className : u"null"_s;
    const RequestBody payloadWhenRequired = isPostDataRequired ? postData : RequestBody{};
    auto call = [&](const ApiResponse &response) -> QVariant {
        return callback ? callback(QVariant::fromValue(response)) : QVariant();
    };

    // 1, 2: nothing to route.
    std::optional<ApiResponse> response;
    if (value.metaType() == QMetaType::fromType<ApiResponse>()) {
        response = value.value<ApiResponse>();
    } else if (value.metaType() == QMetaType::fromType<ApiFailure>()) {
        response = value.value<ApiFailure>().response;
    } else if (value.isValid() && !value.isNull()) {
        throw CallbackError(u"Cannot route a value that has no status: "_s + valueText(value));
    }
    if (!response) {
        ApplicationLogger::getLogger(functionName, url, payloadWhenRequired, 404).error(u"null"_s);
        return QVariant();
    }

    const int status = response->statusCode;

    // 3: success. Only an HTML answer is read as text (a sign-in page in place
    // of the data); a JSON page of several megabytes is not converted.
    if (status >= 200 && status <= 299) {
        ApplicationLogger::getLogger(functionName, url, postData, status).info(QString());
        if (!isLogin && status == 200 && isHtml(*response) && !m_sessionExpiredShown && m_ui &&
            [&] {
                const QString page = response->toText();
                return htmlTagPattern().match(page).hasMatch() && page.contains(u"Microsoft"_s);
            }()) {
            m_ui->showToast(u" "_s + m_ui->translate(u"sessionTimeout"_s));
            m_sessionExpiredShown = true;
            openLoginWebView();
        }
        return call(*response);
    }

    const QString text = response->toText();
    ApplicationLogger::getLogger(functionName, url, payloadWhenRequired, status, response).error(text);

    // 4: a redirect to the sign-in page.
    if (status == 307) {
        if (m_ui) {
            m_ui->showToast(u" "_s + m_ui->translate(u"sessionTimeout"_s));
            m_sessionExpiredShown = true;
            openLoginWebView();
        }
        return call(*response);
    }

    // 5: refusals.
    if (status == 400 || status == 401 || status == 403 || status == 404) {
        if (status == 400 && !isLogin && !m_sessionExpiredShown && m_ui &&
            text.contains(u"No required SSL certificate was sent"_s)) {
            m_ui->removeAllToastBars();
            m_sessionExpiredShown = true;
            const quint64 generation = m_generation;
            m_ui->showCertificateToast([this, generation] {
                if (generation == m_generation)
                    m_sessionExpiredShown = false;
            });
        } else if (!isLogin && status == 401 && text.contains(u"Unauthorized (401)"_s) && !m_sessionExpiredShown &&
                   m_ui) {
            m_ui->showToast(m_ui->translate(u"sessionTimeout"_s));
            m_sessionExpiredShown = true;
            openLoginWebView();
        } else if (!isLogin && status == 403 && !m_sessionExpiredShown) {
            const auto account = CurrentAccount::get();
            // One check at a time: 403s arriving while it runs share its verdict.
            if (account && account->authenticationType == u"PAT"_s && !m_tokenCheckRunning) {
                m_tokenCheckRunning = true;
                runDetached(checkToken(account->baseUrl, CommonFunctions::createAuthHeader()),
                            u"personal access token check"_s);
            }
        }
        if (isTempo && status == 401) {
            if (m_ui)
                m_ui->pushTempoTokenScreen();
            return QVariant();
        }
        return call(*response);
    }

    // 500 and every other status: the callback it was given sees the response.
    return call(*response);
}

} // namespace orvane::network
