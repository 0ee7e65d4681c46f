/*
 * Remembers the values that named properties of a target had at one moment and compares them with
 * the present ones. Replacing the target or the list drops the earlier snapshot.
 */
#include "app/app_util/input_snapshot.h"

#include <QJSValue>

namespace orvane {

namespace {

// A JavaScript value read from QML compares as the plain value it holds.
QVariant plainValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

} // namespace

InputSnapshot::InputSnapshot(QObject *parent) : QObject(parent) {}

void InputSnapshot::setTarget(QObject *target)
{
    if (target == m_target)
        return;
    m_target = target;
    // The kept values belong to the former target, so differs() stays false until take() runs
    // again.
    m_taken = false;
    Q_EMIT changed();
}

void InputSnapshot::setProperties(const QStringList &properties)
{
    if (properties == m_properties)
        return;
    m_properties = properties;
    m_taken = false;
    Q_EMIT changed();
}

QVariantList InputSnapshot::read() const
{
    QVariantList out;
    // A null or destroyed target gives an invalid QVariant for each name, so the list keeps its
    // length.
    for (const QString &name : m_properties)
        out.append(m_target ? plainValue(m_target->property(name.toUtf8().constData())) : QVariant());
    return out;
}

void InputSnapshot::take()
{
    m_values = read();
    m_taken = true;
    Q_EMIT changed();
}

bool InputSnapshot::differs() const { return m_taken && read() != m_values; }

} // namespace orvane

#include "moc_input_snapshot.cpp"
