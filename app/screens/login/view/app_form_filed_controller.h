#pragma once

// The two toggles of a sign-in form field: whether its icon has been pressed
// an odd number of times, and whether its text is obscured. Each change is
// announced (the field rebuilds on it); a new listener reads the latest value
// from the property.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class AppFormFiledController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool iconClicked READ iconClicked WRITE setIconClicked NOTIFY isIconClickedStream)
    Q_PROPERTY(bool obscureText READ obscureText WRITE setTextObscured NOTIFY isTextObscuredStream)

public:
    explicit AppFormFiledController(QObject *parent = nullptr) : QObject(parent) {}

    bool iconClicked() const { return m_iconClicked; }
    bool obscureText() const { return m_obscureText; }
    Q_INVOKABLE void setIconClicked(bool clicked);
    Q_INVOKABLE void setTextObscured(bool obscured);

    // A press of the trailing icon: with a toggled icon, both values flip together.
    Q_INVOKABLE void iconPressed(bool hasToggledIcon);

Q_SIGNALS:
    void isIconClickedStream(bool clicked);
    void isTextObscuredStream(bool obscured);

private:
    bool m_iconClicked = false;
    bool m_obscureText = false;
};

} // namespace orvane
