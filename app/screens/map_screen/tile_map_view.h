#pragma once

// The tile map view of the location chooser: tiles of one URL template in the
// Web-Mercator tiling, a circle around the user's position and the marker,
// panned by dragging and zoomed with the wheel (4 to 20); a tap reports the
// point under it. Tiles are fetched over one long-lived network manager with
// the application's User-Agent and kept while the template stays.

#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QSet>
#include <QtQml/qqmlregistration.h>

class QNetworkReply;

namespace orvane::map_screen {

inline constexpr double kMinZoom = 4;
inline constexpr double kMaxZoom = 20;

// A tile address from a template: {s} one of "a", "b", "c"; {z}, {x}, {y}.
QString tileUrl(const QString &urlTemplate, int x, int y, int z);
// The User-Agent the tile services are sent.
QByteArray tileUserAgent();

class TileMapView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double centerLatitude READ centerLatitude NOTIFY cameraChanged)
    Q_PROPERTY(double centerLongitude READ centerLongitude NOTIFY cameraChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY cameraChanged)
    // Empty: no tile layer.
    Q_PROPERTY(QString urlTemplate READ urlTemplate WRITE setUrlTemplate NOTIFY urlTemplateChanged)
    Q_PROPERTY(bool hasMarker MEMBER m_hasMarker NOTIFY layersChanged)
    Q_PROPERTY(double markerLatitude MEMBER m_markerLatitude NOTIFY layersChanged)
    Q_PROPERTY(double markerLongitude MEMBER m_markerLongitude NOTIFY layersChanged)
    Q_PROPERTY(bool hasCircle MEMBER m_hasCircle NOTIFY layersChanged)
    Q_PROPERTY(double circleLatitude MEMBER m_circleLatitude NOTIFY layersChanged)
    Q_PROPERTY(double circleLongitude MEMBER m_circleLongitude NOTIFY layersChanged)
    Q_PROPERTY(double circleRadius MEMBER m_circleRadius NOTIFY layersChanged) // metres
    // How many tiles have arrived for the current template.
    Q_PROPERTY(int loadedTiles READ loadedTiles NOTIFY tilesChanged)

public:
    explicit TileMapView(QQuickItem *parent = nullptr);
    ~TileMapView() override;

    double centerLatitude() const { return m_centerLatitude; }
    double centerLongitude() const { return m_centerLongitude; }
    double zoom() const { return m_zoom; }
    QString urlTemplate() const { return m_urlTemplate; }
    void setUrlTemplate(const QString &urlTemplate);
    int loadedTiles() const { return int(m_tiles.size()); }

    // Moves the camera; the zoom is clamped to 4..20.
    Q_INVOKABLE void moveTo(double latitude, double longitude, double zoom);
    // The point under a position of the view: {latitude, longitude}.
    Q_INVOKABLE QVariantMap pointAtPosition(double x, double y) const;
    // Where a point is drawn in the view: {x, y}.
    Q_INVOKABLE QVariantMap positionOf(double latitude, double longitude) const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void cameraChanged();
    void urlTemplateChanged();
    void layersChanged();
    void tilesChanged();
    void tapped(double latitude, double longitude);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QPointF centerPixel() const;
    void requestTile(int x, int y, int z);
    void tileArrived(QNetworkReply *reply, const QString &key);

    double m_centerLatitude = 0;
    double m_centerLongitude = 0;
    double m_zoom = 16;
    QString m_urlTemplate;
    bool m_hasMarker = false;
    double m_markerLatitude = 0;
    double m_markerLongitude = 0;
    bool m_hasCircle = false;
    double m_circleLatitude = 0;
    double m_circleLongitude = 0;
    double m_circleRadius = 20;

    QNetworkAccessManager m_network;
    QHash<QString, QImage> m_tiles;
    QHash<QString, QPointer<QNetworkReply>> m_pending;
    QSet<QString> m_failed;
    QPointF m_pressAt;
    QPointF m_lastDrag;
    bool m_dragging = false;
};

} // namespace orvane::map_screen
