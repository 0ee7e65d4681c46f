#pragma once

// The picture on the image editor page. Every tool is an operation on a
// QImage, each one undoable; the result leaves as JPEG. Coordinates are the
// picture's own pixels (the canvas maps its points to them).

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane::image_editor {

class ImageEditSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY changed)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    // Steps kept for undo; older ones are dropped.
    static constexpr int kUndoDepth = 20;

    explicit ImageEditSession(QObject *parent = nullptr);

    // Decodes the bytes (any format Qt reads, turned upright by its EXIF
    // orientation). On failure the session keeps nothing and `error` says why.
    Q_INVOKABLE bool load(const QByteArray &bytes);

    // "free", "1:1", "4:3", "5:4", "7:5", "16:9".
    Q_INVOKABLE static QStringList cropRatios();
    // Black, white, blue, green, pink, purple, brown and indigo.
    Q_INVOKABLE static QVariantList brushColors();
    Q_INVOKABLE static QStringList filterNames();
    Q_INVOKABLE static QStringList emojis();
    // The editor's text for `key` in the current language's editor table.
    Q_INVOKABLE static QString text(const QString &key, const QString &fallback);

    // The largest rectangle of the ratio that fits in `within` (clipped to the
    // picture), centred on it; "free" or an unknown ratio gives the clipped rectangle.
    // A ratio is width:height of the picture as shown.
    Q_INVOKABLE QRectF fitRatio(const QRectF &within, const QString &ratio) const;

    Q_INVOKABLE bool crop(const QRectF &area);
    // Quarter turns clockwise; negative turns go the other way.
    Q_INVOKABLE bool rotate(int quarterTurns);
    Q_INVOKABLE bool flip(bool horizontal);
    // Blurs the area (the whole picture when it is empty) with a box blur run
    // three times, which is close to a Gaussian of the same radius.
    Q_INVOKABLE bool blur(const QRectF &area, int radius);
    // A round-capped line through the points ({x, y} maps or QPointF values).
    Q_INVOKABLE bool drawStroke(const QVariantList &points, const QColor &color, qreal width);
    // Text with its top-left corner at `at`, `size` pixels high.
    Q_INVOKABLE bool addText(const QString &text, const QPointF &at, const QColor &color, qreal size);
    Q_INVOKABLE bool addEmoji(const QString &emoji, const QPointF &at, qreal size);
    Q_INVOKABLE bool applyFilter(const QString &name);
    Q_INVOKABLE bool undo();

    // The picture as JPEG, transparent parts laid on white; empty when nothing is loaded.
    Q_INVOKABLE QByteArray toJpeg(int quality = 90) const;

    bool loaded() const { return !m_image.isNull(); }
    QSize imageSize() const { return m_image.size(); }
    bool canUndo() const { return !m_history.isEmpty(); }
    int revision() const { return m_revision; }
    QString error() const { return m_error; }
    const QImage &image() const { return m_image; }

signals:
    void changed();

private:
    void commit(QImage next);
    QRect pixelArea(const QRectF &area) const;

    QImage m_image;
    QList<QImage> m_history;
    int m_revision = 0;
    QString m_error;
};

} // namespace orvane::image_editor
