/*
 * Checks the service locator's two kinds of registration and the coroutine helpers for time limits
 * and detached runs. Short timer-driven tasks stand for work that finishes, fails or comes too
 * late. Tests that leave a task running keep the event loop turning afterwards, so that it ends
 * inside its own test.
 */
#include "app/core/coro.h"
#include "app/core/service_locator.h"

#include "tests/support/test_support.h"

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvane;
using namespace std::chrono_literals;

namespace {
struct Counter {
    int id;
};

QCoro::Task<int> slowValue(int value, int ms)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
    co_return value;
}

QCoro::Task<> throwsLater()
{
    // Suspending first makes the exception arise on resumption, after the caller has already
    // received the task.
    co_await QCoro::sleepFor(5ms);
    throw std::runtime_error("boom");
}

// The caller's bool must outlive the sleep, since it is written through the pointer on resumption.
QCoro::Task<> setsFlag(bool *flag)
{
    co_await QCoro::sleepFor(5ms);
    *flag = true;
}
} // namespace

TEST(ServiceLocator, FactoriesGiveNewInstancesSingletonsTheSame)
{
    ServiceLocator locator;
    int made = 0;
    locator.registerFactory<Counter>([&made] { return std::make_shared<Counter>(Counter{++made}); });
    locator.registerLazySingleton<QString>([&made] {
        ++made;
        return std::make_shared<QString>(QStringLiteral("one"));
    });
    EXPECT_EQ(made, 0); // nothing is created before its first look-up
    const auto a = locator.get<Counter>();
    const auto b = locator.get<Counter>();
    EXPECT_NE(a, b);
    EXPECT_EQ(b->id, 2);
    const auto s1 = locator.get<QString>();
    const auto s2 = locator.get<QString>();
    EXPECT_EQ(s1, s2);
    // Both creators share the counter: two from the factory and one from the singleton, whose
    // second look-up creates nothing.
    EXPECT_EQ(made, 3);
    EXPECT_TRUE(locator.isRegistered<Counter>());
    locator.unregister<Counter>();
    EXPECT_THROW(locator.get<Counter>(), std::logic_error);
}

TEST(Coro, TimeoutReturnsTheValueInTimeAndNothingLate)
{
    EXPECT_EQ(test::runTask(withTimeout(slowValue(4, 5), 500ms)), std::optional<int>(4));
    EXPECT_EQ(test::runTask(withTimeout(slowValue(4, 300), 20ms)), std::nullopt);
    EXPECT_THROW(test::runTask(withTimeout(throwsLater(), 500ms)), std::runtime_error);
    EXPECT_TRUE(test::runTask(withTimeout(QCoro::Task<>(setsFlag(new bool(false))), 500ms)));
    test::spin(350); // let the late task finish while the race is still alive
}

TEST(Coro, DetachedTaskRunsAndAnEscapingExceptionIsContained)
{
    bool flag = false;
    runDetached(setsFlag(&flag), QStringLiteral("flag"));
    runDetached(throwsLater(), QStringLiteral("thrower"));
    EXPECT_TRUE(test::waitUntil([&] { return flag; }));
    // The flag says nothing about the throwing task, so the loop runs a little longer to let its
    // exception surface.
    test::spin(20);
}

TEST(Coro, RunTaskTimesOut)
{
    EXPECT_THROW(test::runTask(slowValue(1, 500), 20ms), test::TaskTimeout);
    // Longer than the task's 500 ms, so it ends before the test does.
    test::spin(520);
}
