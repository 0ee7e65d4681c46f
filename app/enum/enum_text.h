#pragma once

// Text forms of the shared enumerations. Every enumeration registered with
// Q_ENUM_NS (or Q_ENUM) has the text form "<EnumName>.<ValueName>", the form
// log lines carry, and can be read back from it or from its value name alone.

#include <QList>
#include <QMetaEnum>
#include <QString>
#include <QStringView>

#include <optional>
#include <type_traits>

namespace orvane {

// The value's name ("IsLoggedIn"); empty for a number that names no value.
template <class E>
QString enumValueName(E value)
{
    static_assert(std::is_enum_v<E>);
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    const char *key = meta.valueToKey(static_cast<int>(value));
    return key ? QString::fromLatin1(key) : QString();
}

// "LocalUserState.IsLoggedIn"; empty for a number that names no value.
template <class E>
QString enumText(E value)
{
    const QString name = enumValueName(value);
    if (name.isEmpty())
        return {};
    return QString::fromLatin1(QMetaEnum::fromType<E>().enumName()) + u'.' + name;
}

// The value named exactly `name` ("IsLoggedIn"); absent for any other text.
template <class E>
std::optional<E> enumFromValueName(QStringView name)
{
    static_assert(std::is_enum_v<E>);
    if (name.isEmpty())
        return std::nullopt;
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    bool ok = false;
    const int v = meta.keyToValue(name.toLatin1().constData(), &ok);
    if (!ok || meta.valueToKey(v) == nullptr || QLatin1StringView(meta.valueToKey(v)) != name)
        return std::nullopt;
    return static_cast<E>(v);
}

// The value whose text form is exactly `text` ("LocalUserState.IsLoggedIn").
template <class E>
std::optional<E> enumFromText(QStringView text)
{
    const QString prefix = QString::fromLatin1(QMetaEnum::fromType<E>().enumName()) + u'.';
    if (!text.startsWith(prefix))
        return std::nullopt;
    return enumFromValueName<E>(text.mid(prefix.size()));
}

// Every value in declaration order.
template <class E>
QList<E> enumValues()
{
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    QList<E> out;
    out.reserve(meta.keyCount());
    for (int i = 0; i < meta.keyCount(); ++i)
        out.append(static_cast<E>(meta.value(i)));
    return out;
}

} // namespace orvane
