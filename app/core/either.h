#pragma once

#include <type_traits>
#include <utility>
#include <variant>

namespace orvane {

// The two-sided result: a failure on the left, a value on the right.
// Build one with `Left(error)` or `Right(value)`; read it with `fold`.
// (The constructors let compilers without parenthesised aggregate
// initialisation, such as clang 14, build `Left(x)` and `Right(x)` too.)
template <class L>
struct Left {
    Left(L v) : value(std::move(v)) {}
    L value;
};
template <class L>
Left(L) -> Left<L>;

template <class R>
struct Right {
    Right(R v) : value(std::move(v)) {}
    R value;
};
template <class R>
Right(R) -> Right<R>;

template <class L, class R>
class Either
{
public:
    using LeftType = L;
    using RightType = R;

    template <class U>
        requires std::is_constructible_v<L, U &&>
    Either(Left<U> l) : m_value(std::in_place_index<0>, std::move(l.value)) {}

    template <class U>
        requires std::is_constructible_v<R, U &&>
    Either(Right<U> r) : m_value(std::in_place_index<1>, std::move(r.value)) {}

    static Either left(L l) { return Either(Left<L>{std::move(l)}); }
    static Either right(R r) { return Either(Right<R>{std::move(r)}); }

    bool isLeft() const { return m_value.index() == 0; }
    bool isRight() const { return m_value.index() == 1; }

    // Precondition: the side asked for is the one held.
    const L &leftValue() const & { return std::get<0>(m_value); }
    L &&leftValue() && { return std::get<0>(std::move(m_value)); }
    const R &rightValue() const & { return std::get<1>(m_value); }
    R &&rightValue() && { return std::get<1>(std::move(m_value)); }

    // Calls onLeft or onRight with the side held and returns what it returns.
    template <class FL, class FR>
    decltype(auto) fold(FL &&onLeft, FR &&onRight) const &
    {
        if (isLeft())
            return std::forward<FL>(onLeft)(std::get<0>(m_value));
        return std::forward<FR>(onRight)(std::get<1>(m_value));
    }

    template <class FL, class FR>
    decltype(auto) fold(FL &&onLeft, FR &&onRight) &&
    {
        if (isLeft())
            return std::forward<FL>(onLeft)(std::get<0>(std::move(m_value)));
        return std::forward<FR>(onRight)(std::get<1>(std::move(m_value)));
    }

    // Maps the right side, keeping the left one as it is.
    template <class F>
    auto map(F &&f) const & -> Either<L, std::invoke_result_t<F, const R &>>
    {
        using Out = Either<L, std::invoke_result_t<F, const R &>>;
        if (isLeft())
            return Out(Left<L>{std::get<0>(m_value)});
        return Out(Right{std::forward<F>(f)(std::get<1>(m_value))});
    }

    // The right value, or the fallback when the left side is held.
    R rightOr(R fallback) const &
    {
        return isRight() ? std::get<1>(m_value) : std::move(fallback);
    }

    friend bool operator==(const Either &, const Either &) = default;

private:
    std::variant<L, R> m_value;
};

} // namespace orvane
