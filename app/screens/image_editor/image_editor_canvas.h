#pragma once

// Draws the session's picture fitted and centred in the item, and maps points
// between the item and the picture's pixels for the page's tools.

#include "app/screens/image_editor/image_edit_session.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::image_editor {

class ImageEditorCanvas : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::image_editor::ImageEditSession *session READ session WRITE setSession NOTIFY sessionChanged)
    // Where the picture is drawn, in the item's coordinates.
    Q_PROPERTY(QRectF pictureRect READ pictureRect NOTIFY pictureRectChanged)
    // Item pixels per picture pixel.
    Q_PROPERTY(qreal pictureScale READ pictureScale NOTIFY pictureRectChanged)

public:
    explicit ImageEditorCanvas(QQuickItem *parent = nullptr);

    ImageEditSession *session() const { return m_session; }
    void setSession(ImageEditSession *session);
    QRectF pictureRect() const { return m_pictureRect; }
    qreal pictureScale() const { return m_scale; }

    Q_INVOKABLE QPointF toPicture(const QPointF &itemPoint) const;
    Q_INVOKABLE QRectF toPictureRect(const QRectF &itemRect) const;
    Q_INVOKABLE QRectF fromPictureRect(const QRectF &pictureRect) const;

    void paint(QPainter *painter) override;

signals:
    void sessionChanged();
    void pictureRectChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void relayout();

    QPointer<ImageEditSession> m_session;
    QMetaObject::Connection m_connection;
    QRectF m_pictureRect;
    qreal m_scale = 1.0;
};

} // namespace orvane::image_editor
