#pragma once

// What a form showed when it was filled in from the site, kept to tell
// whether the user changed it since: `take()` reads the named properties of
// `target`, `differs()` whether any of them holds another value now. A page
// that holds input answers the navigator's `holdsChanges` with it.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class InputSnapshot : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *target READ target WRITE setTarget NOTIFY changed)
    Q_PROPERTY(QStringList properties READ properties WRITE setProperties NOTIFY changed)
    Q_PROPERTY(bool taken READ taken NOTIFY changed)

public:
    explicit InputSnapshot(QObject *parent = nullptr);

    QObject *target() const { return m_target; }
    void setTarget(QObject *target);
    QStringList properties() const { return m_properties; }
    void setProperties(const QStringList &properties);
    bool taken() const { return m_taken; }

    // Keeps the present values as the unchanged ones.
    Q_INVOKABLE void take();
    // Whether a value differs from the one taken (false before any take).
    Q_INVOKABLE bool differs() const;

Q_SIGNALS:
    void changed();

private:
    QVariantList read() const;

    QPointer<QObject> m_target;
    QStringList m_properties;
    QVariantList m_values;
    bool m_taken = false;
};

} // namespace orvane
