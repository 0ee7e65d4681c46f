#pragma once

#include <optional>
#include <utility>

namespace orvane::local_data {

// One column of a partial row: either absent (the stored value stays, or the
// copied value is kept) or given a value, where the value may itself be null.
//
//   ColumnValue<QString> a;                  // absent
//   ColumnValue<QString> b = std::nullopt;   // given: NULL
//   ColumnValue<QString> c = u"text"_s;      // given: "text"
template <class T>
class ColumnValue
{
public:
    ColumnValue() = default;
    ColumnValue(std::nullopt_t) : m_present(true) {}
    ColumnValue(std::optional<T> value) : m_present(true), m_value(std::move(value)) {}
    template <class U>
        requires std::is_constructible_v<T, U &&> && (!std::is_same_v<std::remove_cvref_t<U>, std::optional<T>>)
                 && (!std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t>)
    ColumnValue(U &&value) : m_present(true), m_value(T(std::forward<U>(value)))
    {
    }

    bool present() const { return m_present; }
    const std::optional<T> &value() const { return m_value; }

    // The given value, or `current` when absent.
    std::optional<T> valueOr(const std::optional<T> &current) const { return m_present ? m_value : current; }

    friend bool operator==(const ColumnValue &, const ColumnValue &) = default;

private:
    bool m_present = false;
    std::optional<T> m_value;
};

} // namespace orvane::local_data
