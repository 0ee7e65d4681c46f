#pragma once

// Decisions of the shared page elements that are more than layout: where a
// shipped asset is, which picture an empty state shows, and headings that
// break only by ellipsis. QML reaches it as the `PageElements` singleton.
//
// The two row elements of action sheets have no components of their own here:
// - The icon-and-label column (a circle with an icon over a one-line label)
//   serves the attachment sheet's camera entries ("Take photo", "Take
//   video"). The desktop attachment sheet (AttachmentSheet.qml) has no such
//   entries: files come from the drop area, Browse and the add button, so no
//   screen would use the column.
// - The flat text button holding a label, whose press calls its callback, is
//   Qt Quick Controls' `Button { flat: true }` (the sheets' Cancel, for
//   example), which gives the same press, label and look and the shared focus
//   and keyboard handling; a wrapper would add nothing.
// The action rows of the issue menus are ActionMenuOverlay's entries.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane::widgets {

class PageElements
{
public:
    // The file of an asset named as the application names it
    // ("assets/Icons/no_result.png"; the leading "assets/" is optional). An
    // empty URL when the path is empty, absolute, leaves the asset folder or
    // names no file.
    static QUrl assetUrl(const QString &path);

    // Every space replaced by a non-breaking space (U+00A0).
    static QString nonBreaking(const QString &text);

    struct Picture {
        enum class Kind { Image, Vector };
        Kind kind = Kind::Vector;
        QString path;   // as given
        QUrl source;    // assetUrl(path)
        double width = 0;
        double height = 0;
    };
    // The image at 150 by 150 when an image path is given; otherwise the
    // vector asset ("no image" when none) at a quarter of the window height.
    static Picture emptyStatePicture(const QString &imagePath, const QString &vectorPath,
                                     double windowHeight);
};

class PageElementsQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PageElements)
    QML_SINGLETON

public:
    explicit PageElementsQml(QObject *parent = nullptr) : QObject(parent) {}
    static PageElementsQml *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE QUrl assetUrl(const QString &path) const { return PageElements::assetUrl(path); }
    Q_INVOKABLE QString nonBreaking(const QString &text) const { return PageElements::nonBreaking(text); }
    // {kind: "image" | "vector", path, source, width, height}
    Q_INVOKABLE QVariantMap emptyStatePicture(const QString &imagePath, const QString &vectorPath,
                                              double windowHeight) const;
};

} // namespace orvane::widgets
