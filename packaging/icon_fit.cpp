// icon_fit DATA_FOLDER [OUT.png]: loads the application library of an
// installed data folder (its QML views come with it) and draws the comment
// editor's toolbar rows offscreen, then checks every icon glyph of the icon
// font: it is drawn (wider than nothing) and fits the button it sits in. A
// missing icon font shows the ligature's name instead ("format_bold", about
// four times a button's width). Prints one line per glyph that does not fit
// and exits 1 on any; writes the drawing to OUT.png when given.

#include <QGuiApplication>
#include <QImage>
#include <QLibrary>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr const char *kIconFamily = "Material Icons";

const char *const kToolbar = R"(
import QtQuick
import Orvane
Column {
    width: 720
    ToolbarStyleRow { width: parent.width; height: 40 }
    ToolbarInsertRow { width: parent.width; showCanned: true; showVisibility: true }
}
)";

// The button a glyph belongs to: its nearest ancestor that is a button, else its parent.
QQuickItem *buttonOf(QQuickItem *glyph)
{
    for (QQuickItem *up = glyph->parentItem(); up; up = up->parentItem()) {
        if (up->inherits("QQuickAbstractButton"))
            return up;
    }
    return glyph->parentItem();
}

void collectGlyphs(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (item->inherits("QQuickText") && item->property("font").value<QFont>().family() == QLatin1String(kIconFamily))
        out << item;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collectGlyphs(child, out);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: icon_fit DATA_FOLDER [OUT.png]\n");
        return 2;
    }
    QLibrary library(args.at(1) + QStringLiteral("/app.so"));
    if (!library.load()) {
        std::fprintf(stderr, "icon_fit: %s\n", qPrintable(library.errorString()));
        return 2;
    }
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(kToolbar, QUrl(QStringLiteral("icon_fit.qml")));
    std::unique_ptr<QObject> root(component.create());
    auto *item = qobject_cast<QQuickItem *>(root.get());
    if (!item) {
        std::fprintf(stderr, "icon_fit: the toolbar cannot be made: %s\n", qPrintable(component.errorString()));
        return 2;
    }
    QQuickWindow window;
    window.resize(int(item->width()), 120);
    item->setParentItem(window.contentItem());
    window.show();
    // Two turns of the loop: the rows lay out, then the window draws.
    QTimer::singleShot(200, &app, &QCoreApplication::quit);
    app.exec();

    if (args.size() > 2)
        window.grabWindow().save(args.at(2));

    QList<QQuickItem *> glyphs;
    collectGlyphs(item, glyphs);
    if (glyphs.isEmpty()) {
        std::fprintf(stderr, "icon_fit: the toolbar shows no glyph of the %s font\n", kIconFamily);
        return 1;
    }
    int misfits = 0;
    for (QQuickItem *glyph : std::as_const(glyphs)) {
        if (!glyph->isVisible())
            continue;
        const double drawn = glyph->property("contentWidth").toDouble();
        const QQuickItem *button = buttonOf(glyph);
        const double room = button ? button->width() : glyph->width();
        if (drawn <= 0 || drawn > room) {
            ++misfits;
            std::printf("icon \"%s\" (%s) is %.0f px wide in a %.0f px button\n",
                        qPrintable(glyph->property("text").toString()),
                        qPrintable(button ? button->objectName() : QString()), drawn, room);
        }
    }
    return misfits ? 1 : 0;
}
