#pragma once

// Table tests of REST calls against the local fake Jira: each case starts one
// call on a Cloud or Data Center account and pins the request it sent
// (method, path, query, body, chosen headers).

#include "tests/app/network/app_service/rest_test_support.h"

#include "app/network/extensions/tempo/tempo_endpoints.h"

#include <QUrlQuery>

#include <functional>

namespace orvane::test {

// Awaits a call and forgets its outcome (the pin tests look at the request only).
template <class T>
QCoro::Task<> settle(QCoro::Task<T> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

struct RequestPin {
    const char *name;
    bool cloud;
    std::function<QCoro::Task<>()> start;
    const char *method;
    const char *path;       // as sent (percent-encoded)
    const char *query;      // decoded "name=value" pairs joined by "&"; "" for none
    const char *body;       // expected JSON; nullptr: not compared; "" : empty body
    const char *replyBody = "{}";
    int replyStatus = 200;
};

inline QString decodedQuery(const QString &query)
{
    QStringList out;
    for (const auto &item : QUrlQuery(query).queryItems(QUrl::FullyDecoded))
        out << item.first + u'=' + item.second;
    return out.join(u'&');
}

inline network::ActiveAccount pinAccount(const QString &baseUrl, bool cloud)
{
    network::ActiveAccount a = basicAccount(baseUrl);
    a.isCloud = cloud;
    a.accountId = QStringLiteral("5b10a2844c20165700ede21g");
    a.tempoToken = QStringLiteral("tempo-token-1");
    return a;
}

class RequestPinTest : public RestTest
{
protected:
    void SetUp() override
    {
        RestTest::SetUp();
        // The Tempo Cloud host points at the fake server too (under its own
        // prefix), so a leaked Jira credential would be seen.
        network::TempoHosts::setCloudApiHost(jira.httpUrl() + QStringLiteral("/tempo-api"));
        network::TempoHosts::setCloudAppHost(jira.httpUrl() + QStringLiteral("/tempo-app"));
    }

    void useAccount(bool cloud) { activate(pinAccount(jira.httpUrl(), cloud)); }

    // The one request the case sent.
    fake::RecordedRequest runPin(const RequestPin &pin)
    {
        jira.clearRequests();
        fake::Route route = fake::Route::json(QString::fromUtf8(pin.method), QString::fromUtf8(pin.path),
                                              pin.replyStatus, QByteArray(pin.replyBody));
        jira.setRoutes({route});
        useAccount(pin.cloud);
        runTask(pin.start(), std::chrono::seconds(20));
        return jira.onlyRequest();
    }

    void checkPins(const QList<RequestPin> &pins)
    {
        for (const auto &pin : pins) {
            SCOPED_TRACE(std::string(pin.name) + (pin.cloud ? " (Cloud)" : " (Data Center)"));
            fake::RecordedRequest r;
            try {
                r = runPin(pin);
            } catch (const std::exception &e) {
                ADD_FAILURE() << e.what();
                continue;
            }
            EXPECT_EQ(r.method.toStdString(), pin.method);
            EXPECT_EQ(r.path.toStdString(), pin.path);
            EXPECT_EQ(decodedQuery(r.query).toStdString(), pin.query) << "raw query: " << r.query.toStdString();
            if (pin.body) {
                if (!*pin.body) {
                    EXPECT_TRUE(r.body.isEmpty()) << r.body.toStdString();
                } else {
                    const auto sent = json::JsonValue::parse(r.body);
                    const auto expected = json::JsonValue::parse(QByteArray(pin.body));
                    ASSERT_TRUE(expected.isRight()) << "bad expectation";
                    ASSERT_TRUE(sent.isRight()) << "not JSON: " << r.body.toStdString();
                    EXPECT_EQ(sent.rightValue(), expected.rightValue())
                        << "sent: " << r.body.toStdString() << "\nexpected: " << pin.body;
                }
            }
        }
    }

    fake::FakeJira jira;
};

} // namespace orvane::test
