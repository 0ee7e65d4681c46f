// The stoppable wait of a write: the write's own end is its result; a stop
// ends the wait at once with none while the write goes on, and the write's
// later end is reported once; a failure of the write comes through.

#include "app/app_util/lost_answer/lost_answer.h"
#include "app/app_util/lost_answer/write_wait.h"
#include "tests/support/test_support.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

// A write that ends after `ms` with `value`, or throws when `fails`.
QCoro::Task<int> slowWrite(int ms, int value, bool fails, std::shared_ptr<bool> ended)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
    *ended = true;
    if (fails)
        throw std::runtime_error("the connection closed");
    co_return value;
}

QCoro::Task<std::optional<int>> awaited(int ms, int value, bool fails, std::shared_ptr<lost_answer::WriteWait> wait,
                                        std::shared_ptr<bool> ended, std::shared_ptr<int> lateEnds)
{
    std::function<void(const int *)> late = [lateEnds, fails](const int *value) {
        // The late end carries the write's result, none for a failure.
        if ((value != nullptr) != !fails || (value && *value != 7))
            return;
        ++*lateEnds;
    };
    auto writing = slowWrite(ms, value, fails, ended);
    auto answering = lost_answer::untilAnswerOrStop(std::move(writing), wait, std::move(late));
    co_return co_await std::move(answering);
}

} // namespace

TEST(WriteWaitTest, theWriteEndsTheWaitUnlessTheUserStopsItFirst)
{
    // Not stopped: the write's result, and no late end.
    {
        auto wait = std::make_shared<lost_answer::WriteWait>();
        auto ended = std::make_shared<bool>(false);
        auto late = std::make_shared<int>(0);
        EXPECT_EQ(runTask(awaited(50, 7, false, wait, ended, late)), std::optional<int>(7));
        wait->stop(); // a stop after the end changes nothing
        spin(20);
        EXPECT_EQ(*late, 0);
    }
    // Stopped while the write runs: the wait ends at once with none; the
    // write goes on, and its end is reported once.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the late end is a failure" : "the late end is a success");
        auto wait = std::make_shared<lost_answer::WriteWait>();
        auto ended = std::make_shared<bool>(false);
        auto late = std::make_shared<int>(0);
        QTimer::singleShot(30, wait.get(), [wait] { wait->stop(); });
        EXPECT_EQ(runTask(awaited(400, 7, fails, wait, ended, late)), std::nullopt);
        EXPECT_FALSE(*ended) << "the wait ended before the write";
        EXPECT_TRUE(wait->stopped());
        EXPECT_TRUE(waitUntil([&] { return *ended && *late == 1; }));
        spin(20);
        EXPECT_EQ(*late, 1);
    }
    // A write that fails before any stop: its failure comes through.
    {
        auto wait = std::make_shared<lost_answer::WriteWait>();
        auto ended = std::make_shared<bool>(false);
        auto late = std::make_shared<int>(0);
        EXPECT_THROW(runTask(awaited(20, 7, true, wait, ended, late)), std::runtime_error);
        EXPECT_EQ(*late, 0);
    }
}

// A write whose wait the user stopped counts as one whose answer was lost.
TEST(WriteWaitTest, aStoppedWaitMakesTheWatchTellALostAnswer)
{
    lost_answer::WriteWatch watch(QStringLiteral("/issue/DEMO-1/comment"));
    EXPECT_FALSE(watch.answerLost());
    watch.waitStopped();
    EXPECT_TRUE(watch.answerLost());
}
