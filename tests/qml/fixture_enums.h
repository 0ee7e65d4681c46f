#pragma once

#include <QMetaEnum>
#include <QVariant>

#include <optional>

namespace orvane::test {

// The enumerator a QML test names by its key, or nothing for an empty or
// unknown name.
template <class E>
std::optional<E> enumOf(const QVariant &name)
{
    if (!name.isValid() || name.toString().isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = QMetaEnum::fromType<E>().keyToValue(name.toString().toLatin1().constData(), &ok);
    return ok ? std::optional<E>(static_cast<E>(value)) : std::nullopt;
}

} // namespace orvane::test
