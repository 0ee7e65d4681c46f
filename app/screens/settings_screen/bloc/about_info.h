#pragma once

// What the about page shows: the running application's version without its
// build number, and the documentation address of this deployment.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class AboutInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AboutInfo(QObject *parent = nullptr) : QObject(parent) {}

    // "1.4.0" for the package version "1.4.0+57"; empty when it is unknown.
    Q_INVOKABLE QString versionText() const;
    Q_INVOKABLE QString documentationUrl() const;
};

} // namespace orvane
