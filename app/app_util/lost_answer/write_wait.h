#pragma once

// The wait of a write the user can stop. A write that takes long shows that
// it waits and offers Cancel; Cancel ends the wait, not the request (which
// may already have reached the site), and the screen then reads the site back
// as after a lost answer.
//
// The screen makes a WriteWait for each write, keeps it while the write runs
// (its Cancel calls stop()) and awaits the write through untilAnswerOrStop.

#include "app/core/coro.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace orvane::lost_answer {

class WriteWait : public QObject
{
    Q_OBJECT
public:
    // Ends the wait (once); the write itself goes on.
    void stop()
    {
        if (m_stopped)
            return;
        m_stopped = true;
        emit stopping();
    }
    bool stopped() const { return m_stopped; }

    // An upload whose body has gone out in full only waits for its answer
    // from then on: the screen offers Cancel only then.
    void markBodySent()
    {
        if (m_bodySent)
            return;
        m_bodySent = true;
        emit bodySentChanged();
    }
    bool bodySent() const { return m_bodySent; }

Q_SIGNALS:
    void stopping();
    void bodySentChanged();

private:
    bool m_stopped = false;
    bool m_bodySent = false;
};

namespace detail {

template <class T>
QCoro::Task<> feedWrite(QCoro::Task<T> write, std::shared_ptr<orvane::detail::TimeoutRace<T>> race,
                        std::function<void(const T *)> late)
{
    std::optional<T> ended;
    try {
        T value = co_await write;
        if (!race->finished) {
            race->result = std::move(value);
            race->finish();
            co_return;
        }
        ended = std::move(value);
    } catch (...) {
        if (!race->finished) {
            race->error = std::current_exception();
            race->finish();
            co_return;
        }
    }
    // The user stopped waiting before this end.
    if (late)
        late(ended ? &*ended : nullptr);
}

QCoro::Task<> awaitWrite(std::shared_ptr<orvane::detail::RaceNotifier> race);

} // namespace detail

// Awaits `write` until it ends or `wait` is stopped: its result (an exception
// of the write is rethrown), or none when the user stopped waiting. A write
// that ends after the stop runs `late` with its result (none when it failed):
// the site was read back meanwhile, and `late` has the views read it again.
template <class T>
QCoro::Task<std::optional<T>> untilAnswerOrStop(QCoro::Task<T> write, std::shared_ptr<WriteWait> wait,
                                                std::function<void(const T *)> late = {})
{
    auto race = std::make_shared<orvane::detail::TimeoutRace<T>>();
    if (wait) {
        QObject::connect(wait.get(), &WriteWait::stopping, race.get(), &orvane::detail::RaceNotifier::finish);
        if (wait->stopped())
            race->finish();
    }
    detail::feedWrite<T>(std::move(write), race, std::move(late));
    auto waiting = detail::awaitWrite(race); // named first, as the kit's other awaited tasks
    co_await std::move(waiting);
    if (race->error)
        std::rethrow_exception(race->error);
    co_return std::move(race->result);
}

// Has the views of the issue `issueKey` read what the site now holds (none
// for an empty key).
void readIssueAgain(const QString &issueKey);

// untilAnswerOrStop for a write to one issue: a write that ends after the
// stop has the views of the issue `issueKey` read what the site now holds.
template <class T>
QCoro::Task<std::optional<T>> untilAnswerOrStop(QCoro::Task<T> write, std::shared_ptr<WriteWait> wait, QString issueKey)
{
    std::function<void(const T *)> late = [issueKey](const T *) { readIssueAgain(issueKey); };
    // Named first: gcc 12 destroys a temporary made inside a co_await
    // expression twice.
    auto answering = untilAnswerOrStop<T>(std::move(write), std::move(wait), std::move(late));
    co_return co_await std::move(answering);
}

} // namespace orvane::lost_answer
