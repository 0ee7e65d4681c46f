#pragma once

// The QML face of the shared layout and focus helpers of CommonFunctions.

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class CommonUtils : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit CommonUtils(QObject *parent = nullptr) : QObject(parent) {}

    // The wide-window test on a window's logical size.
    Q_INVOKABLE bool isTablet(double width, double height) const;
    // Takes the focus from any text input of the item's window.
    Q_INVOKABLE void closeKeyboard(QQuickItem *context) const;
    // Puts the children of `parent` in the order of their places, top to
    // bottom, so Tab walks them as they read (a list laid out bottom up).
    Q_INVOKABLE void orderChildrenByPlace(QQuickItem *parent) const;
    // Opens the settings sheet of the sign-in screens.
    Q_INVOKABLE void showSimpleSettingsBottomsheet() const;
};

} // namespace orvane
