#include "app/screens/shake_screen/qr_code_painter.h"

#include "app/app_localization/asset_bundle.h"

#include <qrencode.h>

#include <QPainter>

namespace orvane::shake {

std::optional<QrMatrix> encodeQr(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return std::nullopt;
    // Version 0 lets the encoder pick the smallest version; encodeData keeps
    // every byte in 8-bit mode.
    QRcode *code = QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()),
                                     0, QR_ECLEVEL_H);
    if (!code)
        return std::nullopt;
    QrMatrix m;
    m.size = code->width;
    m.version = code->version;
    m.dark.resize(std::size_t(code->width) * std::size_t(code->width));
    for (std::size_t i = 0; i < m.dark.size(); ++i)
        m.dark[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return m;
}

QImage qrOverlayImage()
{
    const std::optional<QByteArray> bytes = AssetBundle::load(QStringLiteral("Icons/desktop_app_icon.png"));
    if (!bytes)
        return {};
    QImage icon;
    if (!icon.loadFromData(*bytes))
        return {};
    QImage overlay(icon.width() + 2 * kQrMargin, icon.height() + 2 * kQrMargin, QImage::Format_ARGB32_Premultiplied);
    overlay.fill(Qt::white);
    QPainter p(&overlay);
    p.drawImage(QPoint(kQrMargin, kQrMargin), icon);
    return overlay;
}

void paintQrCode(QPainter &painter, const QRectF &canvas, const QrMatrix &code, const QColor &color,
                 const QImage &overlay)
{
    if (code.size <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double step = canvas.width() / code.size;
    // Module edges rounded to whole pixels, shared by neighbours, so dark
    // modules touch without hairline gaps.
    auto edge = [&](double origin, int i) { return int(std::lround(origin + i * step)); };
    for (int y = 0; y < code.size; ++y) {
        const int top = edge(canvas.top(), y);
        const int bottom = edge(canvas.top(), y + 1);
        int x = 0;
        while (x < code.size) {
            if (!code.isDark(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < code.size && code.isDark(end, y))
                ++end;
            const int left = edge(canvas.left(), x);
            const int right = edge(canvas.left(), end);
            painter.fillRect(QRect(left, top, right - left, bottom - top), color);
            x = end;
        }
    }
    if (!overlay.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const double longest = std::min(canvas.width(), canvas.height()) / 4.0;
        const double scale = longest / std::max(overlay.width(), overlay.height());
        const QSizeF size(overlay.width() * scale, overlay.height() * scale);
        const QRectF target(canvas.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter.drawImage(target, overlay);
    }
    painter.restore();
}

QImage renderQrCapture(const QString &text, const QColor &color, const QImage &overlay)
{
    const std::optional<QrMatrix> code = encodeQr(text);
    if (!code)
        return {};
    const int side = kQrCanvas + 2 * kQrMargin;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintQrCode(p, QRectF(kQrMargin, kQrMargin, kQrCanvas, kQrCanvas), *code, color, overlay);
    p.end();
    return image;
}

} // namespace orvane::shake
