#pragma once

// What the activity tab does beyond laying out: sending a comment (the
// blocking indicator while it is sent; the new comment goes first into the
// timeline, or the first page is loaded again when the site answered without
// it), the toast of a refused comment, and the links of comments, which open
// in the browser only when they are http or https.
//
// A refused comment keeps what was typed (commentFailed); a blank text sends
// nothing.

#include "app/screens/asset_management/object_details_screen/activity_tab/bloc/object_activity_bloc.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <exception>

namespace orvane::object_activity {

class ObjectActivityTabController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::object_activity::ObjectActivityBloc *bloc READ bloc WRITE setBloc NOTIFY blocChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)

public:
    explicit ObjectActivityTabController(QObject *parent = nullptr) : QObject(parent) {}

    ObjectActivityBloc *bloc() const { return m_bloc; }
    void setBloc(ObjectActivityBloc *bloc);
    bool sending() const { return m_sending; }

    // Sends the text as a comment on the bloc's object; false (nothing sent)
    // for a blank text, without an object, or while one is being sent.
    Q_INVOKABLE bool sendComment(const QString &text);
    // Opens a link of a comment as every site text's link opens (site_link.h).
    Q_INVOKABLE bool openLink(const QString &href);
    // How many of the two kinds a filter hides.
    Q_INVOKABLE static int hiddenKinds(bool showComments, bool showHistory)
    {
        return (showComments ? 0 : 1) + (showHistory ? 0 : 1);
    }

    // The toast of a refused comment: the reply's "errorMessages" joined
    // with ", " when its body is a JSON object, else the failure's text.
    static QString failureText(const std::exception &e);

signals:
    void blocChanged();
    void sendingChanged();
    void commentSent();
    void commentFailed(const QString &message);

private:
    QCoro::Task<> send(QString text, QString objectId, QString workspaceId);

    QPointer<ObjectActivityBloc> m_bloc;
    bool m_sending = false;
};

} // namespace orvane::object_activity
