#pragma once

// The Yes button of the deletion dialog: sends one DELETE for the issue and
// closes the dialog with {"result": response} once the response is there.
// A second Yes while the request runs is ignored; a request that ends in an
// error leaves the dialog open.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

namespace orvane {

class IssueDeletionController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CommonFunctions::deleteIssue")
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
public:
    explicit IssueDeletionController(QString issueKey, QObject *parent = nullptr);

    bool running() const { return m_running; }
    // `dialog` is the dialog's item; it is popped with the result.
    Q_INVOKABLE void confirm(QQuickItem *dialog);

signals:
    void runningChanged();

private:
    QCoro::Task<> send(QPointer<QQuickItem> dialog);

    QString m_issueKey;
    bool m_running = false;
};

} // namespace orvane
