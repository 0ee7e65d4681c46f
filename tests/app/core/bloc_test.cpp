#include "app/core/bloc/bloc.h"

#include "tests/support/test_support.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace bloc_test {

using namespace orvane::bloc;
using namespace std::chrono_literals;

namespace {

// Each event carries a tag and a delay; the handler emits "start:<tag>" at once
// and "end:<tag>" after the delay.
struct Work {
    QString tag;
    int delayMs = 0;
};
struct Set {
    QString value;
};
using TestEvent = std::variant<Work, Set>;
struct TestState {
    QString value;
    friend bool operator==(const TestState &, const TestState &) = default;
};

class TestBloc : public Bloc<TestEvent, TestState>
{
public:
    explicit TestBloc(Transformer t) : Bloc(TestState{QStringLiteral("initial")})
    {
        on<Work>(&TestBloc::onWork, t);
        on<Set>(&TestBloc::onSet);
        publishInitial();
    }
    QStringList seen;

protected:
    QVariantMap toMap(const TestState &s) const override
    {
        return {{QStringLiteral("kind"), QStringLiteral("test")}, {QStringLiteral("value"), s.value}};
    }

private:
    QCoro::Task<> onWork(Work w, Emitter<TestState> emitter)
    {
        emitter(TestState{QStringLiteral("start:") + w.tag});
        co_await QCoro::sleepFor(std::chrono::milliseconds(w.delayMs));
        emitter(TestState{QStringLiteral("end:") + w.tag});
    }
    QCoro::Task<> onSet(Set s, Emitter<TestState> emitter)
    {
        emitter(TestState{s.value});
        co_return;
    }
};


struct Recorder {
    QStringList states;
    explicit Recorder(TestBloc &bloc)
    {
        QObject::connect(&bloc, &BlocBase::stateChanged, &bloc,
                         [this, &bloc] { states << bloc.state().value; });
    }
};

} // namespace

TEST(Bloc, TransformersOrderAndDropEmits)
{
    struct Case {
        Transformer transformer;
        QStringList expected;
    };
    // Event "a" takes 60 ms, "b" 10 ms, and "b" is added while "a" runs.
    const Case cases[] = {
        {Transformer::Concurrent, {"start:a", "start:b", "end:b", "end:a"}},
        {Transformer::Sequential, {"start:a", "end:a", "start:b", "end:b"}},
        {Transformer::Droppable, {"start:a", "end:a"}},
        {Transformer::Restartable, {"start:a", "start:b", "end:b"}},
    };
    for (const auto &c : cases) {
        TestBloc bloc(c.transformer);
        Recorder rec(bloc);
        bloc.add(Work{QStringLiteral("a"), 60});
        bloc.add(Work{QStringLiteral("b"), 10});
        // Until the expected steps are in (a loaded machine runs late), then a
        // while longer for any step that should not come.
        QElapsedTimer waited;
        waited.start();
        while (rec.states.size() < c.expected.size() && waited.elapsed() < 5000)
            orvane::test::spin(10);
        orvane::test::spin(150);
        EXPECT_EQ(rec.states, c.expected) << int(c.transformer);
    }
}

TEST(Bloc, EqualStatesAreNotEmittedAgain)
{
    TestBloc bloc(Transformer::Concurrent);
    EXPECT_EQ(bloc.stateMap().value("value").toString(), QStringLiteral("initial"));
    Recorder rec(bloc);
    bloc.add(Set{QStringLiteral("initial")}); // equal to the initial state
    bloc.add(Set{QStringLiteral("x")});
    bloc.add(Set{QStringLiteral("x")});
    bloc.add(Set{QStringLiteral("y")});
    orvane::test::spin(0);
    EXPECT_EQ(rec.states, (QStringList{"x", "y"}));
    EXPECT_EQ(bloc.stateMap().value("kind").toString(), QStringLiteral("test"));
    EXPECT_EQ(bloc.stateMap().value("value").toString(), QStringLiteral("y"));
}

TEST(Bloc, ClosedOrDestroyedBlocEmitsNothing)
{
    {
        TestBloc bloc(Transformer::Concurrent);
        Recorder rec(bloc);
        bloc.add(Work{QStringLiteral("a"), 30});
        bloc.close();
        bloc.add(Set{QStringLiteral("late")});
        orvane::test::spin(60);
        EXPECT_EQ(rec.states, (QStringList{"start:a"}));
    }
    // A handler still sleeping when its bloc is destroyed resumes harmlessly.
    auto *bloc = new TestBloc(Transformer::Concurrent);
    bloc->add(Work{QStringLiteral("a"), 30});
    delete bloc;
    orvane::test::spin(60);
    SUCCEED();
}

} // namespace bloc_test
