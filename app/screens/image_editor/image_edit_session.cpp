#include "app/screens/image_editor/image_edit_session.h"

#include "app/screens/settings_screen/bloc/language_bloc.h"

#include <QBuffer>
#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::image_editor {

namespace {

constexpr QImage::Format kWorkFormat = QImage::Format_ARGB32_Premultiplied;

// One box pass along a line of `count` pixels, `stride` apart, edges clamped.
void boxLine(QRgb *line, int count, int stride, int radius, QList<QRgb> &scratch)
{
    scratch.resize(count);
    for (int i = 0; i < count; ++i)
        scratch[i] = line[qsizetype(i) * stride];
    const int window = 2 * radius + 1;
    int a = 0, r = 0, g = 0, b = 0;
    auto add = [&](int index, int sign) {
        const QRgb p = scratch[std::clamp(index, 0, count - 1)];
        a += sign * qAlpha(p);
        r += sign * qRed(p);
        g += sign * qGreen(p);
        b += sign * qBlue(p);
    };
    for (int i = -radius; i <= radius; ++i)
        add(i, 1);
    for (int i = 0; i < count; ++i) {
        line[qsizetype(i) * stride] = qRgba(r / window, g / window, b / window, a / window);
        add(i + radius + 1, 1);
        add(i - radius, -1);
    }
}

void boxBlur(QImage &image, int radius)
{
    const int w = image.width();
    const int h = image.height();
    QList<QRgb> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxLine(reinterpret_cast<QRgb *>(image.scanLine(y)), w, 1, radius, scratch);
        const int stride = int(image.bytesPerLine() / sizeof(QRgb));
        for (int x = 0; x < w; ++x)
            boxLine(reinterpret_cast<QRgb *>(image.scanLine(0)) + x, h, stride, radius, scratch);
    }
}

QRgb mapPixel(QRgb p, const QString &filter)
{
    const int a = qAlpha(p);
    // Work on the colour itself, then premultiply again.
    const QColor c = QColor::fromRgba(qUnpremultiply(p));
    int r = c.red(), g = c.green(), b = c.blue();
    if (filter == u"grayscale") {
        r = g = b = qGray(r, g, b);
    } else if (filter == u"sepia") {
        const int nr = int(0.393 * r + 0.769 * g + 0.189 * b);
        const int ng = int(0.349 * r + 0.686 * g + 0.168 * b);
        const int nb = int(0.272 * r + 0.534 * g + 0.131 * b);
        r = nr, g = ng, b = nb;
    } else if (filter == u"invert") {
        r = 255 - r, g = 255 - g, b = 255 - b;
    } else if (filter == u"warm") {
        r += 30, b -= 30;
    } else if (filter == u"cool") {
        r -= 30, b += 30;
    } else if (filter == u"bright") {
        r += 40, g += 40, b += 40;
    }
    return qPremultiply(qRgba(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255), a));
}

QPointF pointOf(const QVariant &value)
{
    if (value.canConvert<QPointF>() && value.typeId() != QMetaType::QVariantMap)
        return value.toPointF();
    const QVariantMap map = value.toMap();
    return QPointF(map.value(u"x"_s).toDouble(), map.value(u"y"_s).toDouble());
}

} // namespace

ImageEditSession::ImageEditSession(QObject *parent) : QObject(parent) {}

bool ImageEditSession::load(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage decoded = reader.read();
    m_history.clear();
    if (decoded.isNull()) {
        m_image = QImage();
        m_error = bytes.isEmpty() ? u"There is no picture to edit."_s
                                  : u"The picture could not be read: "_s + reader.errorString();
    } else {
        m_image = decoded.convertToFormat(kWorkFormat);
        m_error.clear();
    }
    ++m_revision;
    emit changed();
    return loaded();
}

QStringList ImageEditSession::cropRatios()
{
    return {u"free"_s, u"1:1"_s, u"4:3"_s, u"5:4"_s, u"7:5"_s, u"16:9"_s};
}

QVariantList ImageEditSession::brushColors()
{
    return {QColor(u"#000000"_s), QColor(u"#FFFFFF"_s), QColor(u"#2196F3"_s), QColor(u"#4CAF50"_s),
            QColor(u"#E91E63"_s), QColor(u"#9C27B0"_s), QColor(u"#795548"_s), QColor(u"#3F51B5"_s)};
}

QStringList ImageEditSession::filterNames()
{
    return {u"grayscale"_s, u"sepia"_s, u"invert"_s, u"warm"_s, u"cool"_s, u"bright"_s};
}

QStringList ImageEditSession::emojis()
{
    return {u"😀"_s, u"😂"_s, u"😍"_s, u"😎"_s, u"😢"_s, u"😡"_s, u"👍"_s, u"👎"_s,
            u"❤️"_s, u"⭐"_s, u"🔥"_s, u"✅"_s, u"❌"_s, u"⚠️"_s, u"❓"_s, u"🎉"_s};
}

QString ImageEditSession::text(const QString &key, const QString &fallback)
{
    const QString value = ImageEditorTranslations::current().value(key).toString();
    return value.isEmpty() ? fallback : value;
}

QRect ImageEditSession::pixelArea(const QRectF &area) const
{
    return area.normalized().toAlignedRect().intersected(m_image.rect());
}

QRectF ImageEditSession::fitRatio(const QRectF &within, const QString &ratio) const
{
    const QRectF bounds = within.normalized().intersected(QRectF(m_image.rect()));
    const QStringList parts = ratio.split(u':');
    bool okW = false, okH = false;
    const double rw = parts.size() == 2 ? parts[0].toDouble(&okW) : 0;
    const double rh = parts.size() == 2 ? parts[1].toDouble(&okH) : 0;
    if (!okW || !okH || rw <= 0 || rh <= 0 || bounds.isEmpty())
        return bounds;
    double w = bounds.width();
    double h = w * rh / rw;
    if (h > bounds.height()) {
        h = bounds.height();
        w = h * rw / rh;
    }
    return QRectF(bounds.center().x() - w / 2, bounds.center().y() - h / 2, w, h);
}

void ImageEditSession::commit(QImage next)
{
    m_history.append(m_image);
    if (m_history.size() > kUndoDepth)
        m_history.removeFirst();
    m_image = std::move(next);
    ++m_revision;
    emit changed();
}

bool ImageEditSession::crop(const QRectF &area)
{
    if (!loaded())
        return false;
    const QRect r = pixelArea(area);
    if (r.isEmpty() || r == m_image.rect())
        return false;
    commit(m_image.copy(r));
    return true;
}

bool ImageEditSession::rotate(int quarterTurns)
{
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (!loaded() || turns == 0)
        return false;
    commit(m_image.transformed(QTransform().rotate(90.0 * turns)).convertToFormat(kWorkFormat));
    return true;
}

bool ImageEditSession::flip(bool horizontal)
{
    if (!loaded())
        return false;
    commit(m_image.mirrored(horizontal, !horizontal));
    return true;
}

bool ImageEditSession::blur(const QRectF &area, int radius)
{
    if (!loaded() || radius <= 0)
        return false;
    const QRect r = area.isEmpty() ? m_image.rect() : pixelArea(area);
    if (r.isEmpty())
        return false;
    QImage part = m_image.copy(r);
    boxBlur(part, std::min(radius, std::max(part.width(), part.height())));
    QImage next = m_image;
    QPainter painter(&next);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(r.topLeft(), part);
    painter.end();
    commit(std::move(next));
    return true;
}

bool ImageEditSession::drawStroke(const QVariantList &points, const QColor &color, qreal width)
{
    if (!loaded() || points.isEmpty() || !color.isValid() || width <= 0)
        return false;
    QImage next = m_image;
    QPainter painter(&next);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (points.size() == 1) {
        painter.drawPoint(pointOf(points.first()));
    } else {
        QPainterPath path(pointOf(points.first()));
        for (qsizetype i = 1; i < points.size(); ++i)
            path.lineTo(pointOf(points[i]));
        painter.drawPath(path);
    }
    painter.end();
    commit(std::move(next));
    return true;
}

bool ImageEditSession::addText(const QString &text, const QPointF &at, const QColor &color, qreal size)
{
    if (!loaded() || text.trimmed().isEmpty() || !color.isValid() || size <= 0)
        return false;
    QImage next = m_image;
    QPainter painter(&next);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPixelSize(std::max(1, int(std::lround(size))));
    painter.setFont(font);
    painter.setPen(color);
    const QRectF box(at, QSizeF(next.width() * 2.0, size * 1.5 * (text.count(u'\n') + 1)));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    commit(std::move(next));
    return true;
}

bool ImageEditSession::addEmoji(const QString &emoji, const QPointF &at, qreal size)
{
    return addText(emoji, at, QColor(Qt::black), size);
}

bool ImageEditSession::applyFilter(const QString &name)
{
    if (!loaded() || !filterNames().contains(name))
        return false;
    QImage next = m_image.copy();
    for (int y = 0; y < next.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(next.scanLine(y));
        for (int x = 0; x < next.width(); ++x)
            line[x] = mapPixel(line[x], name);
    }
    commit(std::move(next));
    return true;
}

bool ImageEditSession::undo()
{
    if (m_history.isEmpty())
        return false;
    m_image = m_history.takeLast();
    ++m_revision;
    emit changed();
    return true;
}

QByteArray ImageEditSession::toJpeg(int quality) const
{
    if (!loaded())
        return {};
    QImage flat(m_image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, m_image);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    flat.save(&buffer, "JPEG", std::clamp(quality, 0, 100));
    return bytes;
}

} // namespace orvane::image_editor

#include "moc_image_edit_session.cpp"
