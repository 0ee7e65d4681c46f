#pragma once

// What the animated search bar decides: whether search bars are open (one
// flag shared by every bar of the process), what each press of its icon
// button does, and when typed text reaches the screen (at once, or once 1000
// ms after the last change). `AnimSearchBar.qml` lays it out and forwards
// input here; the signals tell it what to show and which callbacks to run.

#include "app/app_util/debouncer.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::widgets {

class AnimSearchBarController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(bool debounceChanges READ debounceChanges WRITE setDebounceChanges NOTIFY debounceChangesChanged)

public:
    static constexpr int kDebounceMs = 1000;

    // Creating a bar marks every bar closed.
    explicit AnimSearchBarController(QObject *parent = nullptr);
    ~AnimSearchBarController() override;

    // The flag shared by every search bar.
    static bool sharedOpen();

    bool isOpen() const { return sharedOpen(); }
    bool debounceChanges() const { return m_debounceChanges; }
    void setDebounceChanges(bool debounce);

    // The icon button: the search icon while closed, the back arrow while open.
    Q_INVOKABLE void pressButton();
    // The field's text changed to `text`.
    Q_INVOKABLE void textEdited(const QString &text);
    // The user ended editing (Enter).
    Q_INVOKABLE void editingFinished();

signals:
    void openChanged();
    void debounceChangesChanged();

    // Layout requests.
    void focusRequested();
    void keyboardCloseRequested();
    void runForward();
    void runBackward();

    // The bar's callbacks, in the order they are due.
    void textReported(const QString &text);
    void toggled();
    void opened();
    void closed();
    void editingCompleted();

private:
    void toggle();
    static void setSharedOpen(bool open);

    bool m_debounceChanges = false;
    Debouncer m_debouncer{kDebounceMs};
};

} // namespace orvane::widgets
