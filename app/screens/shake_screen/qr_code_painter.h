#pragma once

// QR codes of a text (byte mode, error correction H, the smallest version
// that holds the text), painted in one colour with the application icon on a
// white square in the middle.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace orvane::shake {

struct QrMatrix {
    int size = 0;             // modules per side
    int version = 0;
    std::vector<bool> dark;   // row by row
    bool isDark(int x, int y) const { return dark[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }
};

// The UTF-8 bytes of the text as a code; none when the text is empty or
// longer than the largest code holds.
std::optional<QrMatrix> encodeQr(const QString &text);

// The icon on white with 40 pixels of white on every side; null when the icon
// cannot be read.
QImage qrOverlayImage();

// Paints the code on the square canvas: dark modules in the colour, edge to
// edge without seams, light ones left unpainted; then the overlay centred,
// its longer side a quarter of the canvas' side.
void paintQrCode(QPainter &painter, const QRectF &canvas, const QrMatrix &code, const QColor &color,
                 const QImage &overlay);

// The shared picture: the 280-pixel code with a transparent margin of 40 on
// every side, 360 by 360 at a pixel ratio of 1. Null when the text has no code.
QImage renderQrCapture(const QString &text, const QColor &color, const QImage &overlay);

inline constexpr int kQrCanvas = 280;
inline constexpr int kQrMargin = 40;

} // namespace orvane::shake
