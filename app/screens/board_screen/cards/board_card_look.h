#pragma once

// The colours and icons of board cards and the board's app bar.

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::board {

class BoardCardLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString moreVertical READ moreVertical CONSTANT)
    Q_PROPERTY(QString backlog READ backlog CONSTANT)
    Q_PROPERTY(QString arrowBack READ arrowBack CONSTANT)
    Q_PROPERTY(QString arrowDown READ arrowDown CONSTANT)
    Q_PROPERTY(QString checkBox READ checkBox CONSTANT)
    Q_PROPERTY(QString checkBoxBlank READ checkBoxBlank CONSTANT)
public:
    using QObject::QObject;

    // A card's fill: flagged cards light red, others the selection colour.
    static QColor cardFill(bool flagged, bool selected, bool hovered);
    static QColor subTaskFill(bool flagged);
    Q_INVOKABLE QColor cardColor(bool flagged, bool selected, bool hovered) const
    {
        return cardFill(flagged, selected, hovered);
    }
    Q_INVOKABLE QColor subTaskColor(bool flagged) const { return subTaskFill(flagged); }
    // The current account is a Cloud site.
    Q_INVOKABLE bool isCloud() const;

    static QString moreVertical();
    static QString backlog();
    static QString arrowBack();
    static QString arrowDown();
    static QString checkBox();
    static QString checkBoxBlank();
};

} // namespace orvane::board
