#pragma once

// The issue view's actions button: opens the issue actions menu at the
// button's top-left corner and carries out the chosen action in details mode,
// so changes reach the issue view's bloc. A dismissed menu does nothing.

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace orvane::issue_list {
class IssuesBloc;
}

namespace orvane::issue_details {

class IssueDetailsScreenBloc;

class DetailsSpeedDialActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DetailsSpeedDialActions(QObject *parent = nullptr) : QObject(parent) {}

    // The button was pressed; (x, y) is its top-left corner in the window.
    // `issuesBloc`: the list the issue view was opened from (may be null);
    // `page`: the issue view, left when its issue is deleted.
    Q_INVOKABLE void pressed(qreal x, qreal y, QObject *detailsBloc, QObject *issuesBloc = nullptr,
                             QObject *page = nullptr);

    // Tests replace the menu (its choice, or nothing for a dismissed one) and
    // record the events the chosen action sends.
    using Menu = std::function<QCoro::Task<std::optional<QVariantMap>>(QPointF)>;
    using EventSink = std::function<void(const QString &name, const QVariant &payload)>;
    static void setForTests(Menu menu, EventSink sink);

private:
    static QCoro::Task<> run(QPointF at, QPointer<IssueDetailsScreenBloc> bloc,
                             QPointer<issue_list::IssuesBloc> issuesBloc, QPointer<QObject> page);
};

} // namespace orvane::issue_details
