#pragma once

// What the object page does beyond laying out: the inputs of its edit form
// (the object's type as a schema object type) and the transition sheet a
// connected issue's status opens.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::object_details {

class ObjectDetailsScreenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ObjectDetailsScreenController(QObject *parent = nullptr) : QObject(parent) {}

    // The object type of the object (its JSON text) read as the edit form's
    // object type; "" when the object has none or cannot be read.
    Q_INVOKABLE static QString editObjecttypeJson(const QString &objectJson);
    // The schema the edit form works in: the object's own, named by its
    // type (the page may have been reached from a list without a schema or
    // from another schema's search). The page's schema when it is that
    // schema (it carries the name), or when the type names none.
    Q_INVOKABLE static QString editSchemaJson(const QString &objectJson, const QString &pageSchemaJson);
    // The transition sheet of a connected issue titled with its key; an id
    // that is not a number opens nothing (false).
    Q_INVOKABLE bool openTransition(const QString &issueId, const QString &issueKey, QQuickItem *context = nullptr);

signals:
    // A transition sheet was asked for (the issue's id and key).
    void transitionRequested(qint64 issueId, const QString &issueKey);
};

} // namespace orvane::object_details
