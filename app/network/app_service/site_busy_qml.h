#pragma once

// For QML: how long the site asked to be left alone (its Retry-After), so a
// Retry pressed before then waits until that moment instead of being refused
// again.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane::network {

class SiteBusyQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SiteBusy)
    QML_SINGLETON
public:
    explicit SiteBusyQml(QObject *parent = nullptr) : QObject(parent) {}
    // Milliseconds until the site takes requests again; 0 when it asked for no wait.
    Q_INVOKABLE qint64 waitMs() const;
    // That moment as the user's clock shows it ("14:05:30"); empty when none.
    Q_INVOKABLE QString untilText() const;
};

} // namespace orvane::network
