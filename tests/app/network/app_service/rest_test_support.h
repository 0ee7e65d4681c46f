#pragma once

// Shared helpers of the REST client tests: a fresh client state per test, test
// accounts, a recovery UI that records what it was asked to show, and the
// records of the log file.

#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/network/app_service/application_logger.h"
#include "app/network/app_service/response_router.h"
#include "tests/fake_jira/fake_jira.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace orvane::test {

inline network::ActiveAccount basicAccount(const QString &baseUrl)
{
    network::ActiveAccount a;
    a.baseUrl = baseUrl;
    a.authentication = QStringLiteral("Basic dXNlcjpzM2NyZXQ="); // user:s3cret
    a.authenticationType = QStringLiteral("Basic");
    a.username = QStringLiteral("user");
    a.jiraVersion = QStringLiteral("9.12.0");
    return a;
}

inline network::ActiveAccount accountOfKind(const QString &baseUrl, const QString &type, const QString &credential)
{
    network::ActiveAccount a = basicAccount(baseUrl);
    a.authenticationType = type;
    a.authentication = credential;
    return a;
}

// Records every recovery the router starts; finishing a page runs its callback.
class RecordingRecoveryUi : public network::RecoveryUi
{
public:
    QStringList events;
    std::function<void()> pendingFinish;

    QString translate(const QString &key) override
    {
        if (key == QStringLiteral("sessionTimeout"))
            return QStringLiteral("Session timed out");
        if (key == QStringLiteral("ssoLoginUsingWeb"))
            return QStringLiteral("Log in using web");
        return QString();
    }
    void showToast(const QString &text) override { events << QStringLiteral("toast:") + text; }
    void removeAllToastBars() override { events << QStringLiteral("removeToastBars"); }
    void showCertificateToast(std::function<void()> closed) override
    {
        events << QStringLiteral("certificateToast");
        pendingFinish = std::move(closed);
    }
    void replaceWithLoginWebView(const QString &baseUrl, const QString &title, std::function<void()> finished) override
    {
        events << QStringLiteral("loginWebView:") + baseUrl + QStringLiteral(":") + title;
        pendingFinish = std::move(finished);
    }
    void replaceWithGenerateToken(const QString &baseUrl, std::function<void()> finished) override
    {
        events << QStringLiteral("generateToken:") + baseUrl;
        pendingFinish = std::move(finished);
    }
    void pushTempoTokenScreen() override { events << QStringLiteral("tempoToken"); }

    void finishPage()
    {
        auto f = std::move(pendingFinish);
        pendingFinish = nullptr;
        if (f)
            f();
    }
};

// The records of the log file, each without its two trailing line breaks.
inline QStringList logRecords()
{
    QFile f(network::ApplicationLogger::logFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out = QString::fromUtf8(f.readAll()).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    return out;
}

// A fresh REST client state around each test.
class RestTest : public ::testing::Test
{
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }

    static void resetAll()
    {
        network::CurrentAccount::set(std::nullopt);
        network::ApiService::reset();
        network::ResponseRouter::instance().reset();
        network::ApplicationLogger::resetSettings();
    }

    // Makes `account` current and activates it, as signing in does.
    static void activate(const network::ActiveAccount &account)
    {
        network::CurrentAccount::set(account);
        network::ApiService service(account.baseUrl);
    }

    static network::ResponseCallback returnArgument()
    {
        return [](const QVariant &v) { return v; };
    }
};

inline network::ApiResponse responseOf(const QVariant &v)
{
    if (v.metaType() != QMetaType::fromType<network::ApiResponse>())
        throw std::runtime_error("not a response: " + network::valueText(v).toStdString());
    return v.value<network::ApiResponse>();
}

} // namespace orvane::test
