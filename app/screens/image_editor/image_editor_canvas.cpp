#include "app/screens/image_editor/image_editor_canvas.h"

#include <QPainter>

namespace orvane::image_editor {

ImageEditorCanvas::ImageEditorCanvas(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ImageEditorCanvas::setSession(ImageEditSession *session)
{
    if (m_session == session)
        return;
    disconnect(m_connection);
    m_session = session;
    if (m_session) {
        m_connection = connect(m_session, &ImageEditSession::changed, this, [this] {
            relayout();
            update();
        });
    }
    relayout();
    update();
    emit sessionChanged();
}

void ImageEditorCanvas::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    relayout();
}

void ImageEditorCanvas::relayout()
{
    QRectF next;
    qreal scale = 1.0;
    if (m_session && m_session->loaded() && width() > 0 && height() > 0) {
        const QSizeF picture = m_session->imageSize();
        scale = std::min(width() / picture.width(), height() / picture.height());
        const QSizeF shown = picture * scale;
        next = QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    }
    if (next != m_pictureRect || scale != m_scale) {
        m_pictureRect = next;
        m_scale = scale;
        emit pictureRectChanged();
    }
}

QPointF ImageEditorCanvas::toPicture(const QPointF &itemPoint) const
{
    if (m_scale <= 0)
        return {};
    return (itemPoint - m_pictureRect.topLeft()) / m_scale;
}

QRectF ImageEditorCanvas::toPictureRect(const QRectF &itemRect) const
{
    return QRectF(toPicture(itemRect.topLeft()), toPicture(itemRect.bottomRight()));
}

QRectF ImageEditorCanvas::fromPictureRect(const QRectF &pictureRect) const
{
    return QRectF(m_pictureRect.topLeft() + pictureRect.topLeft() * m_scale, pictureRect.size() * m_scale);
}

void ImageEditorCanvas::paint(QPainter *painter)
{
    if (!m_session || !m_session->loaded())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(m_pictureRect, m_session->image());
}

} // namespace orvane::image_editor

#include "moc_image_editor_canvas.cpp"
