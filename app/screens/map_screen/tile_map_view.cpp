/*
 * Draws a map from downloaded tiles with an optional circle and pin, and turns mouse input into
 * camera moves and taps. The camera is a centre coordinate and a zoom; centerPixel turns it into
 * world pixels, from which painting, dragging and position lookups all measure. paint draws the
 * tiles it has and passes the others to requestTile; tileArrived stores the image and schedules
 * another paint. Stored, pending and failed tiles share one key, so a tile is not requested again
 * until the template changes.
 */
#include "app/screens/map_screen/tile_map_view.h"

#include "app/screens/map_screen/web_mercator.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcTileMap, "orvane.map")

namespace orvane::map_screen {

namespace {
constexpr int kTransferTimeoutMs = 30000;
// Pixels of horizontal plus vertical movement: 3 across and 1 down is still a tap, 3 across and 2
// down starts a drag.
constexpr double kTapSlop = 4;
QString tileKey(int x, int y, int z) { return QString::number(z) + u'/' + QString::number(x) + u'/' + QString::number(y); }
} // namespace

QString tileUrl(const QString &urlTemplate, int x, int y, int z)
{
    static const QString subdomains[] = {u"a"_s, u"b"_s, u"c"_s};
    QString url = urlTemplate;
    // The host letter depends on the tile alone, so a tile keeps the same address on every
    // request: x 5 and y 6 give 11 % 3 = 2, the letter "c". A template without {s} is left as it
    // is.
    url.replace(u"{s}"_s, subdomains[std::abs(x + y) % 3]);
    url.replace(u"{z}"_s, QString::number(z));
    url.replace(u"{x}"_s, QString::number(x));
    url.replace(u"{y}"_s, QString::number(y));
    return url;
}

QByteArray tileUserAgent()
{
    const QString version = QCoreApplication::applicationVersion();
    const QString agent = u"Orvane/"_s + (version.isEmpty() ? u"1.0"_s : version) + u" (desktop Jira client)"_s;
    return agent.toUtf8();
}

TileMapView::TileMapView(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    // A QQuickItem accepts no mouse buttons by default, so the press, move and release handlers
    // depend on this.
    setAcceptedMouseButtons(Qt::LeftButton);
    // This grey shows wherever no tile has been drawn.
    setFillColor(QColor(0xE0, 0xE0, 0xE0));
    setAntialiasing(true);
    m_network.setTransferTimeout(kTransferTimeoutMs);
    connect(this, &TileMapView::layersChanged, this, [this] { update(); });
}

TileMapView::~TileMapView()
{
    for (const QPointer<QNetworkReply> &reply : std::as_const(m_pending))
        if (reply)
            reply->abort();
}

void TileMapView::setUrlTemplate(const QString &urlTemplate)
{
    if (urlTemplate == m_urlTemplate)
        return;
    m_urlTemplate = urlTemplate;
    for (const QPointer<QNetworkReply> &reply : std::as_const(m_pending))
        if (reply)
            reply->abort();
    m_pending.clear();
    // Keys hold only zoom, column and row, not the template. Images kept here would be drawn as
    // tiles of the new template, and old failures would block its requests.
    m_tiles.clear();
    m_failed.clear();
    Q_EMIT urlTemplateChanged();
    Q_EMIT tilesChanged();
    update();
}

void TileMapView::moveTo(double latitude, double longitude, double zoom)
{
    // The Mercator projection runs to infinity at the poles, so the latitude needs a limit. The
    // longitude is kept as given.
    m_centerLatitude = std::clamp(latitude, -kMaxLatitude, kMaxLatitude);
    m_centerLongitude = longitude;
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    Q_EMIT cameraChanged();
    update();
}

// World pixels depend on the zoom, doubling with each whole level, so only values taken at the
// same zoom can be added or compared.
QPointF TileMapView::centerPixel() const { return worldPixel({m_centerLatitude, m_centerLongitude}, m_zoom); }

QVariantMap TileMapView::pointAtPosition(double x, double y) const
{
    // The camera sits at the middle of the item: in a 400 by 300 view, x 200 and y 150 give the
    // centre itself.
    const QPointF world = centerPixel() + QPointF(x - width() / 2, y - height() / 2);
    const location::LocationData point = pointAt(world, m_zoom);
    return {{u"latitude"_s, point.latitude}, {u"longitude"_s, point.longitude}};
}

// The inverse of pointAtPosition; a point outside the view gives coordinates below zero or beyond
// its size.
QVariantMap TileMapView::positionOf(double latitude, double longitude) const
{
    const QPointF at = worldPixel({latitude, longitude}, m_zoom) - centerPixel() + QPointF(width() / 2, height() / 2);
    return {{u"x"_s, at.x()}, {u"y"_s, at.y()}};
}

void TileMapView::requestTile(int x, int y, int z)
{
    const QString key = tileKey(x, y, z);
    if (m_pending.contains(key) || m_failed.contains(key))
        return;
    const QUrl url(tileUrl(m_urlTemplate, x, y, z));
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != u"https"_s && scheme != u"http"_s)) {
        // Recorded as failed, or each repaint would build and reject the same address again.
        m_failed.insert(key);
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, tileUserAgent());
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network.get(request);
    // Entered at once, so a repaint before the answer does not start a second download.
    // tileArrived also compares its reply with this entry.
    m_pending.insert(key, reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key] { tileArrived(reply, key); });
}

void TileMapView::tileArrived(QNetworkReply *reply, const QString &key)
{
    // deleteLater, because this runs inside the reply's own finished signal.
    reply->deleteLater();
    if (m_pending.value(key) != reply)
        return; // superseded by a template change
    m_pending.remove(key);
    // Reads as 0 when no HTTP response came, as after a timeout.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QImage image;
    if (reply->error() == QNetworkReply::NoError)
        image.loadFromData(reply->readAll());
    // Covers both a network error and a body that does not decode as an image.
    if (image.isNull()) {
        // The address may carry the service key: only the tile and the status are logged.
        qCInfo(lcTileMap).noquote() << u"tile "_s + key + u" not loaded (status "_s + QString::number(status) + u")"_s;
        m_failed.insert(key);
        return;
    }
    m_tiles.insert(key, image);
    Q_EMIT tilesChanged();
    update();
}

void TileMapView::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF center = centerPixel();
    const QPointF origin = center - QPointF(width() / 2, height() / 2); // world pixel at the view's top-left

    if (!m_urlTemplate.isEmpty()) {
        // Tiles exist for whole zooms only, so the nearest one is drawn scaled. Zoom 16.5 takes
        // level 17 at 2^-0.5, about 0.71 of the tile size; zoom 16.4 takes level 16 at about 1.32.
        const int z = std::clamp(int(std::round(m_zoom)), 0, int(kMaxZoom));
        const double scale = std::pow(2.0, m_zoom - z);
        const double tile = kTileSize * scale;
        const int count = 1 << z;
        // floor rather than a plain cast: an origin of -10 must give column -1, where a cast gives
        // 0 and leaves a bare strip at the left. Columns may run past the world's edge and are
        // wrapped below, while rows are cut to the 2^z that exist.
        const int firstX = int(std::floor(origin.x() / tile));
        const int lastX = int(std::floor((origin.x() + width()) / tile));
        const int firstY = std::max(0, int(std::floor(origin.y() / tile)));
        const int lastY = std::min(count - 1, int(std::floor((origin.y() + height()) / tile)));
        for (int ty = firstY; ty <= lastY; ++ty) {
            for (int tx = firstX; tx <= lastX; ++tx) {
                const int wrapped = wrapTileX(tx, z);
                const QString key = tileKey(wrapped, ty, z);
                // Placed by the unwrapped column, so a repeated tile lands beside the world's
                // edge, while the key uses the wrapped one.
                const QRectF target(tx * tile - origin.x(), ty * tile - origin.y(), tile, tile);
                const auto found = m_tiles.constFind(key);
                if (found != m_tiles.constEnd())
                    painter->drawImage(target, *found);
                else
                    requestTile(wrapped, ty, z);
            }
        }
    }

    if (m_hasCircle) {
        const QPointF at = worldPixel({m_circleLatitude, m_circleLongitude}, m_zoom) - origin;
        // Metres to pixels at the circle's own latitude, because the Mercator scale changes with
        // latitude: 50 m at 2.5 m per pixel is 20 pixels.
        const double radius = m_circleRadius / metersPerPixel(m_circleLatitude, m_zoom);
        painter->setPen(QPen(QColor(0x21, 0x96, 0xF3), 1));
        painter->setBrush(QColor(0x21, 0x96, 0xF3, 77));
        painter->drawEllipse(at, radius, radius);
    }

    if (m_hasMarker) {
        // A red location pin of 40 in a 40 by 40 box centred on the point.
        const QPointF at = worldPixel({m_markerLatitude, m_markerLongitude}, m_zoom) - origin;
        const QRectF box(at.x() - 20, at.y() - 20, 40, 40);
        QPainterPath pin;
        const double cx = box.center().x();
        // The box, not the tip, is centred on the point, so the tip is drawn 17 pixels below it.
        pin.moveTo(cx, box.bottom() - 3);
        pin.cubicTo(cx - 4, box.top() + 22, cx - 13, box.top() + 19, cx - 13, box.top() + 13);
        // Qt counts angles counter-clockwise from three o'clock, so -180 from 180 runs over the
        // top from left to right.
        pin.arcTo(QRectF(cx - 13, box.top() + 3, 26, 26), 180, -180);
        pin.cubicTo(cx + 13, box.top() + 19, cx + 4, box.top() + 22, cx, box.bottom() - 3);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0xE5, 0x39, 0x35));
        painter->drawPath(pin);
        painter->setBrush(Qt::white);
        painter->drawEllipse(QPointF(cx, box.top() + 14), 4.5, 4.5);
    }
}

void TileMapView::mousePressEvent(QMouseEvent *event)
{
    m_pressAt = event->position();
    // Starting from the press point lets the first drag step include the movement spent within the
    // slop.
    m_lastDrag = m_pressAt;
    m_dragging = false;
    event->accept();
}

void TileMapView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // Once set, this holds until release, so returning to the press point does not turn a drag
    // back into a tap.
    if (!m_dragging && (at - m_pressAt).manhattanLength() > kTapSlop)
        m_dragging = true;
    if (m_dragging) {
        // Subtracted so that the map follows the pointer: dragging 30 pixels right moves the
        // centre 30 pixels left.
        const QPointF world = centerPixel() - (at - m_lastDrag);
        const location::LocationData point = pointAt(world, m_zoom);
        m_centerLatitude = point.latitude;
        m_centerLongitude = point.longitude;
        m_lastDrag = at;
        Q_EMIT cameraChanged();
        update();
    }
    event->accept();
}

void TileMapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        const QVariantMap point = pointAtPosition(event->position().x(), event->position().y());
        Q_EMIT tapped(point.value(u"latitude"_s).toDouble(), point.value(u"longitude"_s).toDouble());
    }
    m_dragging = false;
    event->accept();
}

void TileMapView::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch is 120, worth half a zoom level: 240 takes zoom 16 to 17. Finer devices
    // give fractions, and moveTo applies the limits. The centre stays put, wherever the pointer
    // is.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        moveTo(m_centerLatitude, m_centerLongitude, m_zoom + steps * 0.5);
    event->accept();
}

} // namespace orvane::map_screen

#include "moc_tile_map_view.cpp"
