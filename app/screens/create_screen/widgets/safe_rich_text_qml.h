#pragma once

// The rich-text subset of server HTML for views (`SafeRichText.subset(html)`).

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::create_screen {

class SafeRichTextQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SafeRichText)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QString subset(const QString &html) const;
};

} // namespace orvane::create_screen
