#pragma once

// The glyphs of the home shell and the issue cards, as SVG markup for
// SvgPicture: `ShellIcons.svg("home", filled)`.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::home {

class ShellIcons : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ShellIcons(QObject *parent = nullptr) : QObject(parent) {}
    // "home", "search", "settings", "plus", "refresh", "attach", "comment",
    // "arrowUp", "pause", "play", "person", "warning"; empty for another name.
    Q_INVOKABLE static QString svg(const QString &name, bool filled = false);
};

} // namespace orvane::home
