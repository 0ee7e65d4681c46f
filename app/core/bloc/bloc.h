#pragma once

// The bloc library: a bloc holds one immutable state, takes events through
// `add`, and runs one handler per event type under a transformer. QML sees a
// bloc as an object with a `state` map (carrying "kind") and the invokable
// methods of the concrete bloc.

#include "app/core/coro.h"

#include <QCoro/QCoroTask>

#include <QDebug>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <variant>

Q_DECLARE_LOGGING_CATEGORY(lcBloc)

namespace orvane::bloc {

// How a handler treats events of its type that arrive while it runs.
enum class Transformer {
    Concurrent,  // every event runs at once, side by side
    Sequential,  // events queue and run one after the other
    Droppable,   // an event arriving while one runs is dropped
    Restartable, // a new event supersedes the running one: its later emits are dropped
};

class BlocBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap state READ stateMap NOTIFY stateChanged)
public:
    using QObject::QObject;

    QVariantMap stateMap() const { return m_stateMap; }
    bool isClosed() const { return m_closed; }
    // After close, events are ignored and no state is emitted any more.
    Q_INVOKABLE void close() { m_closed = true; }

Q_SIGNALS:
    void stateChanged();

protected:
    void publish(QVariantMap map)
    {
        m_stateMap = std::move(map);
        Q_EMIT stateChanged();
    }

    bool m_closed = false;

private:
    QVariantMap m_stateMap;
};

namespace detail {

template <class T, class Variant>
struct VariantIndex;

template <class T, class... Ts>
struct VariantIndex<T, std::variant<Ts...>> {
    static constexpr std::size_t value = [] {
        constexpr bool matches[] = {std::is_same_v<T, Ts>...};
        for (std::size_t i = 0; i < sizeof...(Ts); ++i)
            if (matches[i])
                return i;
        return sizeof...(Ts);
    }();
    static_assert(value < sizeof...(Ts), "the event type is not an alternative of the bloc's event variant");
};

// One run of a handler: alive until superseded (restartable) or the bloc goes.
struct Run {
    bool active = true;
};

} // namespace detail

template <class State>
class Emitter;

template <class Event, class State>
class Bloc;

// Hands states from a running handler to its bloc. Copies share the run.
template <class State>
class Emitter
{
public:
    using Sink = std::function<void(State)>;

    Emitter(QPointer<BlocBase> bloc, std::shared_ptr<detail::Run> run, std::shared_ptr<Sink> sink)
        : m_bloc(std::move(bloc)), m_run(std::move(run)), m_sink(std::move(sink))
    {
    }

    // Emits `state` unless the run was superseded, the bloc closed or destroyed.
    void operator()(State state) const
    {
        if (isDone())
            return;
        (*m_sink)(std::move(state));
    }

    // True when emitting would have no effect any more; a handler may stop early.
    bool isDone() const { return !m_bloc || m_bloc->isClosed() || !m_run->active; }

private:
    QPointer<BlocBase> m_bloc;
    std::shared_ptr<detail::Run> m_run;
    std::shared_ptr<Sink> m_sink;
};

// Event: a std::variant of event structs. State: any value type with ==
// (usually a std::variant of state structs).
//
// A bloc's header declares its base's instantiation extern after the class,
//   extern template class orvane::bloc::Bloc<orvane::x::XBloc::EventType, orvane::x::XBloc::StateType>;
// and the bloc's own source defines it (`template class ...` with the same
// arguments), so the base's members below, coroutines included, are compiled
// once instead of in every source that includes the header.
template <class Event, class State>
class Bloc : public BlocBase
{
public:
    using EventType = Event;
    using StateType = State;
    using EmitterType = Emitter<State>;

    explicit Bloc(State initial, QObject *parent = nullptr);
    ~Bloc() override;

    const State &state() const { return m_state; }

    // Adds an event; ignored when no handler is registered for its type or the
    // bloc is closed.
    void add(Event event);

    // Registers the handler of one event type. The handler is a member coroutine
    // taking the event and an emitter by value.
    template <class E, class Derived>
    void on(QCoro::Task<> (Derived::*handler)(E, Emitter<State>), Transformer transformer = Transformer::Concurrent)
    {
        static_assert(std::is_base_of_v<Bloc, Derived>);
        constexpr std::size_t index = detail::VariantIndex<E, Event>::value;
        auto reg = std::make_shared<Registration>();
        reg->transformer = transformer;
        Derived *self = static_cast<Derived *>(this);
        reg->invoke = [self, handler](Event event, Emitter<State> emitter) -> QCoro::Task<> {
            return (self->*handler)(std::get<E>(std::move(event)), std::move(emitter));
        };
        m_registrations[index] = std::move(reg);
    }

protected:
    // The QML view of a state; must carry "kind".
    virtual QVariantMap toMap(const State &state) const = 0;

    // Called once the subclass is constructed, so QML sees the initial state.
    void publishInitial() { publish(toMap(m_state)); }

    // Sets the state directly (outside a handler); equal states are not emitted.
    void setState(State state);

private:
    struct Registration {
        Transformer transformer = Transformer::Concurrent;
        std::function<QCoro::Task<>(Event, Emitter<State>)> invoke;
        std::vector<std::shared_ptr<detail::Run>> runs;
        std::deque<Event> queue;
    };

    void start(const std::shared_ptr<Registration> &reg, Event event);
    static void finish(Registration &reg, const std::shared_ptr<detail::Run> &run);
    QCoro::Task<> runOne(std::shared_ptr<Registration> reg, Event event, std::shared_ptr<detail::Run> run);
    QCoro::Task<> runQueue(std::shared_ptr<Registration> reg);

    State m_state;
    std::shared_ptr<typename Emitter<State>::Sink> m_sink;
    std::vector<std::shared_ptr<Registration>> m_registrations;
};

template <class Event, class State>
Bloc<Event, State>::Bloc(State initial, QObject *parent)
    : BlocBase(parent), m_state(std::move(initial)),
      m_sink(std::make_shared<typename Emitter<State>::Sink>([this](State &&s) { setState(std::move(s)); }))
{
    m_registrations.resize(std::variant_size_v<Event>);
}

template <class Event, class State>
Bloc<Event, State>::~Bloc()
{
    for (auto &reg : m_registrations) {
        if (reg)
            for (auto &run : reg->runs)
                run->active = false;
    }
}

template <class Event, class State>
void Bloc<Event, State>::add(Event event)
{
    if (m_closed)
        return;
    auto &reg = m_registrations[event.index()];
    if (!reg) {
        qCWarning(lcBloc) << metaObject()->className() << "has no handler for event" << event.index();
        return;
    }
    switch (reg->transformer) {
    case Transformer::Concurrent:
        start(reg, std::move(event));
        break;
    case Transformer::Droppable:
        if (reg->runs.empty())
            start(reg, std::move(event));
        break;
    case Transformer::Restartable:
        for (auto &run : reg->runs)
            run->active = false;
        start(reg, std::move(event));
        break;
    case Transformer::Sequential:
        reg->queue.push_back(std::move(event));
        if (reg->runs.empty())
            runQueue(reg);
        break;
    }
}

template <class Event, class State>
void Bloc<Event, State>::setState(State state)
{
    if (m_closed || state == m_state)
        return;
    m_state = std::move(state);
    publish(toMap(m_state));
}

template <class Event, class State>
void Bloc<Event, State>::start(const std::shared_ptr<Registration> &reg, Event event)
{
    auto run = std::make_shared<detail::Run>();
    reg->runs.push_back(run);
    runOne(reg, std::move(event), run);
}

template <class Event, class State>
void Bloc<Event, State>::finish(Registration &reg, const std::shared_ptr<detail::Run> &run)
{
    std::erase(reg.runs, run);
}

template <class Event, class State>
QCoro::Task<> Bloc<Event, State>::runOne(std::shared_ptr<Registration> reg, Event event,
                                         std::shared_ptr<detail::Run> run)
{
    QPointer<BlocBase> self(this);
    try {
        co_await reg->invoke(std::move(event), Emitter<State>(self, run, m_sink));
    } catch (const std::exception &e) {
        qCWarning(lcBloc) << "a bloc handler ended with an exception:" << e.what();
    }
    finish(*reg, run);
}

template <class Event, class State>
QCoro::Task<> Bloc<Event, State>::runQueue(std::shared_ptr<Registration> reg)
{
    QPointer<BlocBase> self(this);
    auto run = std::make_shared<detail::Run>();
    reg->runs.push_back(run);
    while (self && !reg->queue.empty() && run->active) {
        Event next = std::move(reg->queue.front());
        reg->queue.pop_front();
        try {
            co_await reg->invoke(std::move(next), Emitter<State>(self, run, m_sink));
        } catch (const std::exception &e) {
            qCWarning(lcBloc) << "a bloc handler ended with an exception:" << e.what();
        }
    }
    finish(*reg, run);
}

} // namespace orvane::bloc
