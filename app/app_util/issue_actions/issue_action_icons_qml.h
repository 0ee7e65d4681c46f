#pragma once

// The issue action drawings for QML: `IssueActionIcons.copy` and the like
// give SVG markup for SvgPicture.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class IssueActionIconsQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(IssueActionIcons)
    QML_SINGLETON
    Q_PROPERTY(QString copy READ copy CONSTANT)
    Q_PROPERTY(QString expandMore READ expandMore CONSTANT)
    Q_PROPERTY(QString arrowRight READ arrowRight CONSTANT)
    Q_PROPERTY(QString cloudUpload READ cloudUpload CONSTANT)
public:
    using QObject::QObject;
    QString copy() const;
    QString expandMore() const;
    QString arrowRight() const;
    QString cloudUpload() const;
};

} // namespace orvane
