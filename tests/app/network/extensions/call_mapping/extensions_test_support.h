#pragma once

// The area calls' tests: one fake Jira per suite, a Cloud or Data Center
// account on it, and a table row that pins one request.

#include "tests/app/network/app_service/rest_test_support.h"

#include "app/core/json/json.h"

#include <QUrlQuery>

#include <functional>
#include <memory>

namespace orvane::test {

using QueryItems = QList<QPair<QString, QString>>;

// One request an area call must send, and what the fake site answers.
struct RequestCase {
    const char *name = nullptr;
    bool cloud{};
    std::function<void()> call; // runs the call to its end (its result is not looked at here)
    QString method{};
    QString path{};
    QueryItems query{};         // decoded, in order
    QByteArray body{};          // JSON text compared structurally; empty: no body at all
    QByteArray answer = "{}";   // the fake site's 200 body
    int status = 200;
};

class ExtensionsTest : public RestTest
{
protected:
    static void SetUpTestSuite() { jira = std::make_unique<fake::FakeJira>(); }
    static void TearDownTestSuite() { jira.reset(); }

    void SetUp() override
    {
        RestTest::SetUp();
        routes.clear();
        jira->setRoutes({});
        jira->clearRequests();
    }

    // Makes a Cloud or Data Center account on the fake site current.
    static network::ActiveAccount useSite(bool cloud)
    {
        network::ActiveAccount a = basicAccount(jira->httpUrl());
        a.isCloud = cloud;
        a.accountId = QStringLiteral("5b10ac8d82e05b22cc7d4ef5");
        activate(a);
        return a;
    }

    // Adds a route to the ones this test set up so far.
    void answer(const QString &method, const QString &path, int status, const QByteArray &body)
    {
        routes.push_back(fake::Route::json(method, path, status, body));
        jira->setRoutes(routes);
    }

    static QList<fake::RecordedRequest> requests() { return jira->requests(); }

    static QueryItems queryItems(const fake::RecordedRequest &r)
    {
        QueryItems out;
        const auto items = QUrlQuery(r.query).queryItems(QUrl::FullyDecoded);
        for (const auto &i : items)
            out.push_back({i.first, i.second});
        return out;
    }

    static json::JsonValue parsed(const QByteArray &text)
    {
        auto p = json::JsonValue::parse(text);
        if (p.isLeft())
            throw std::runtime_error("not JSON: " + text.toStdString());
        return p.rightValue();
    }

    // Runs each row against a fresh fake site and checks the one request it sent.
    void checkRequests(const QList<RequestCase> &cases)
    {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            jira->setRoutes({fake::Route::json(c.method, c.path, c.status, c.answer)});
            jira->clearRequests();
            const auto account = useSite(c.cloud);
            try {
                c.call();
            } catch (const std::exception &) {
                // a call may fail on the canned answer; the request is what counts here
            }
            const auto sent = requests();
            ASSERT_EQ(sent.size(), 1);
            const auto &r = sent.first();
            EXPECT_EQ(r.method, c.method);
            EXPECT_EQ(r.path, c.path);
            EXPECT_EQ(queryItems(r), c.query) << r.query.toStdString();
            if (c.body.isEmpty())
                EXPECT_TRUE(r.body.isEmpty()) << r.body.toStdString();
            else
                EXPECT_EQ(parsed(r.body), parsed(c.body)) << r.body.toStdString();
            EXPECT_EQ(r.header("authorization"), account.authentication);
        }
    }

    static inline std::unique_ptr<fake::FakeJira> jira;
    QList<fake::Route> routes;
};

// Runs a task to its end, discarding what it gives.
template <class T>
void run(QCoro::Task<T> task)
{
    (void)runTask(std::move(task));
}

// The message of the CallbackError a task fails with; empty when it did not fail.
template <class T>
QString failureOf(QCoro::Task<T> task)
{
    try {
        (void)runTask(std::move(task));
    } catch (const network::CallbackError &e) {
        return e.text();
    }
    return {};
}

} // namespace orvane::test
