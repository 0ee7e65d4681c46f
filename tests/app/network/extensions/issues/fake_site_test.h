#pragma once

// A fixture for the area calls of the REST client: a fake Jira site on
// 127.0.0.1 whose account is current, Data Center by default.

#include "tests/app/network/app_service/rest_test_support.h"

#include "app/bloc/app_bloc_values.h"
#include "app/config_manager/types/desktop_config_type.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace orvane::test {

// Awaits a call and drops its result and failure: for tests that look only at
// the request that went out.
template <class T>
QCoro::Task<> sendOnly(QCoro::Task<T> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

class FakeSiteTest : public RestTest
{
protected:
    void SetUp() override
    {
        RestTest::SetUp();
        AppBlocValues::setActiveConfig(DesktopConfigType::instance().getConfiguration());
        useSite(false);
    }
    void TearDown() override
    {
        AppBlocValues::setActiveConfig(std::nullopt);
        RestTest::TearDown();
    }

    void useSite(bool cloud)
    {
        network::ActiveAccount a = basicAccount(jira.httpUrl());
        a.isCloud = cloud;
        activate(a);
    }

    // Runs the call and returns the one request the site received.
    // The call is made only once the record is cleared: a call starts as soon
    // as it is made, and the HTTP client sends from a thread of its own, so
    // the site may have recorded the request before this function runs.
    template <class MakeCall>
    fake::RecordedRequest only(MakeCall &&makeCall)
    {
        jira.clearRequests();
        runTask(std::forward<MakeCall>(makeCall)(), std::chrono::seconds(20));
        return jira.onlyRequest();
    }

    static bool sameJson(const QByteArray &a, const QByteArray &b)
    {
        const auto x = json::JsonValue::parse(a);
        const auto y = json::JsonValue::parse(b);
        return x.isRight() && y.isRight() && x.rightValue() == y.rightValue();
    }

    fake::FakeJira jira;
};

} // namespace orvane::test
