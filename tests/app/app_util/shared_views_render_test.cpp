// Draws the two-pane layout, the tab bar and the detail rows offscreen and
// checks a few pixels. The pictures go to $ORVANE_RENDER_DIR when it is set.

#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/core_widgets/icons/icon_image_providers.h"
#include "app/core_widgets/screen_util/screen_util.h"
#include "app/local_data/preference_store.h"
#include "app/theme_manager/app_fonts.h"
#include "app/theme_manager/controls_style.h"
#include "app/theme_manager/theme_manager.h"

#include "tests/support/test_support.h"

#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

namespace {

const QString kSharedViewsRenderAssets = (orvane::test::sourceDir() + QStringLiteral("/assets"));

// The view is a member and not a local of render(), so the items that find() returns stay alive
// for the checks. A second render() in the same test replaces the view and leaves earlier item
// pointers dangling.
class SharedViewsRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AssetBundle::setRoot(kSharedViewsRenderAssets);
        local_data::PreferenceStore::reload();
        theme::ThemeManager::instance().configure(FlavorType::desktop);
        theme::AppFonts::load(kSharedViewsRenderAssets);
        // The static is initialised on the first SetUp only, so apply() runs once per process
        // however many tests use this fixture. The comma expression drops its result and stores
        // true.
        static const bool styled = (theme::ControlsStyle::apply(), true);
        Q_UNUSED(styled);
        localization::AppLocalization::reload();
    }

    // Writes the QML to a file, loads it in a new window of the given size and returns the grabbed
    // picture. The name is used for both the .qml and the .png file, so a second call with the
    // same name overwrites both.
    QImage render(const QString &name, const QString &qml, QSize size)
    {
        // Runs before the QML is loaded and gets the same size as the window below, so anything
        // scaled during loading already sees the right dimensions.
        screen::ScreenUtil::init(size.width(), size.height(), QSizeF(375, 815), 1, 0);
        const QString file = test::testRoot() + u'/' + name + u".qml"_s;
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(qml.toUtf8());
        f.close();
        view = std::make_unique<QQuickView>();
        // The import path and the icon providers must be on the engine before setSource, which
        // loads the document and resolves its `import Orvane` line.
        view->engine()->addImportPath(u"qrc:/"_s);
        icons::registerIconProviders(view->engine());
        // The root Rectangle in the QML sets no size of its own, so it has to take the window's.
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(size);
        view->setSource(QUrl::fromLocalFile(file));
        // These failures do not end the test, so each QML error is reported and the picture is
        // still taken.
        for (const auto &e : view->errors())
            ADD_FAILURE() << e.toString().toStdString();
        view->show();
        test::spin(200);
        QImage image = view->grabWindow();
        const QString dir = qEnvironmentVariableIsSet("ORVANE_RENDER_DIR") ? qEnvironmentVariable("ORVANE_RENDER_DIR")
                                                                           : test::testRoot() + u"/render"_s;
        QDir().mkpath(dir);
        // Saved before the caller checks any pixel, so the picture can be looked at when a check
        // fails.
        image.save(dir + u'/' + name + u".png"_s);
        return image;
    }
    // Walks the visual tree (repeated delegates have no QObject parent to find them by).
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        // The item itself is tested first, then its children depth first, so the earliest match
        // wins when a name occurs twice. The item must not be null: call find() only after
        // render() has loaded a root object.
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findIn(child, name))
                return found;
        return nullptr;
    }
    QQuickItem *find(const char *name) const { return findIn(view->rootObject(), QString::fromLatin1(name)); }

    std::unique_ptr<QQuickView> view;
};

} // namespace

TEST_F(SharedViewsRenderTest, twoPaneLayoutWithTabsAndDetailRows)
{
    const QImage image = render(u"two_pane_tabs_rows"_s, uR"QML(
import QtQuick
import Orvane
Rectangle {
    color: "white"
    CustomTwoPane {
        objectName: "layout"
        anchors.fill: parent
        paneProportion: 0.4
        startPane: Component {
            Rectangle {
                color: "#fafafa"
                Column {
                    x: 16; y: 16; width: parent.width - 32; spacing: 4
                    Text { text: "ORV-101  Login fails on Data Center"; font.family: "Montserrat"; font.pixelSize: 14 }
                    Text { text: "ORV-102  Board columns overlap"; font.family: "Montserrat"; font.pixelSize: 14 }
                    Text { text: "ORV-103  Worklog shows wrong total"; font.family: "Montserrat"; font.pixelSize: 14 }
                }
            }
        }
        endPane: Component {
            Rectangle {
                color: "white"
                Column {
                    x: 16; y: 16; width: parent.width - 32
                    CustomTabBar {
                        objectName: "tabs"
                        width: 420
                        tabs: [{ label: "Details" }, { label: "Comments", badge: "3" }, { label: "Activity", badge: "" }]
                        currentIndex: 0
                    }
                    SingleDetailsRow {
                        width: parent.width
                        label: "Assignee"
                        ImageTextRow { width: 300; label: "Mia Krause"; svgString: "projectsSVG"; svgIconColor: "#2F81BB" }
                    }
                    SingleDetailsRow {
                        width: parent.width
                        label: "A caption that is much too long to fit in seventy percent of the window's width and so it ends with an ellipsis"
                        Text { text: "Content under a cut caption"; font.family: "Montserrat"; font.pixelSize: 14 }
                    }
                    SingleDetailsRow {
                        width: parent.width
                        Text { text: "A row without a caption"; font.family: "Montserrat"; font.pixelSize: 14 }
                    }
                }
            }
        }
    }
}
)QML"_s, QSize(1000, 500));
    ASSERT_FALSE(image.isNull());
    QQuickItem *strip = find("dragStrip");
    ASSERT_TRUE(strip);
    // The window is 1000 wide and paneProportion is 0.4, so the start pane ends, and the strip
    // begins, at x = 400.
    EXPECT_DOUBLE_EQ(strip->mapToScene(QPointF(0, 0)).x(), 400);
    // This point is 5 to the right of the strip's left edge and below the rows. The start pane is
    // #fafafa, so pure white shows that it does not reach here. Scene positions are used directly
    // as pixel positions, which holds at a device pixel ratio of 1.
    EXPECT_EQ(QColor(image.pixel(405, 400)), QColor(Qt::white)) << "the strip is white";
    QQuickItem *tab = find("tab1");
    ASSERT_TRUE(tab);
    // The search starts at this tab and not at the root, so a badge in another tab cannot be found
    // by mistake.
    QQuickItem *badge = findIn(tab, u"badge"_s);
    ASSERT_TRUE(badge);
    const QPoint centre = badge->mapToScene(QPointF(8, 3)).toPoint();
    // Setting the top byte on both sides makes the alpha equal, so only red, green and blue are
    // compared.
    EXPECT_EQ(image.pixel(centre) | 0xff000000u, theme::ThemeManager::instance().getColor(theme::ColorKey::AccentColor) | 0xff000000u);
}
