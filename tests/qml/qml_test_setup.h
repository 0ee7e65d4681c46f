// Sets up the Qt Quick Tests' application and engine: the Orvane QML module,
// the shipped assets, the icon image providers, the desktop theme and the
// fixtures the test files use.
#pragma once

#include <QObject>
#include <QTemporaryDir>

class QQmlEngine;

namespace orvane::test {

class QmlTestSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    QTemporaryDir m_home;
};

} // namespace orvane::test
