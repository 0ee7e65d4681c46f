#pragma once

// Draws an SVG given as markup or by the name of one of KestronaSVGIcons,
// optionally tinted with one colour (every drawn pixel takes the colour, its
// coverage kept):
//   image://svgtext/<AARRGGBB or "none">/t.<markup as base64url>
//   image://svgtext/<AARRGGBB or "none">/n.<icon name>
// QML builds the addresses through `SvgPicture`.

#include <QColor>
#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <QSize>
#include <QString>

#include <optional>

namespace orvane::icons {

class SvgTextImageProvider : public QQuickImageProvider
{
public:
    SvgTextImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // Paints every pixel of `image` in `color`, keeping its alpha (times the colour's).
    static QImage tint(const QImage &image, const QColor &color);
};

// The QML face: the provider address of an SVG (markup, or a KestronaSVGIcons
// name) with an optional tint (a colour; undefined or null for none).
class SvgSources : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SvgSources(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE QString source(const QString &svg, const QVariant &tint = {}) const;
};

} // namespace orvane::icons
