// Renders the shared page elements offscreen and checks what was drawn. The
// pictures are written to $ORVANE_RENDER_DIR when it is set (to look at them),
// else into the test's temporary folder.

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
#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

namespace {

// The built data folder: the sources hold no fonts.
const QString kPageElementsRenderAssets = orvane::test::dataAssetsDir();

QString outputDir()
{
    const QString dir = qEnvironmentVariableIsSet("ORVANE_RENDER_DIR")
                            ? qEnvironmentVariable("ORVANE_RENDER_DIR")
                            : test::testRoot() + u"/render"_s;
    // Saving an image does not create folders. mkpath also succeeds when the folder is already
    // there, so it can run for every picture.
    QDir().mkpath(dir);
    return dir;
}

// When `error` is set the image is null. An empty error only says that the page loaded, so callers
// check the image as well.
struct Rendered {
    QImage image;
    QString error;
};

// Shows `qml` (a file body importing QtQuick and Orvane) in a 375 by 815
// window, runs `settle` milliseconds of events and grabs the window.
Rendered render(const QString &name, const QString &qml, int settle)
{
    // The view loads from a URL, so the text is first written to a file. The name is used for both
    // the QML file and the picture; two pages with the same name would overwrite each other.
    const QString file = test::testRoot() + u'/' + name + u".qml"_s;
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return {{}, u"cannot write "_s + file};
    f.write(qml.toUtf8());
    // Closing flushes the buffered text; without it the view could read an incomplete file.
    f.close();

    QQuickView view;
    // The import path and the icon providers have to be on the engine before setSource, because
    // that call already resolves the imports and creates the items.
    view.engine()->addImportPath(u"qrc:/"_s);
    icons::registerIconProviders(view.engine());
    // The root items of the test pages declare no size of their own and get it from the window.
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(375, 815);
    view.setSource(QUrl::fromLocalFile(file));
    // A local file is loaded by the time setSource returns, so any status but Ready is a failure.
    // All messages are joined, one per line, for the test output.
    if (view.status() != QQuickView::Ready) {
        QString errors;
        for (const auto &e : view.errors())
            errors += e.toString() + u'\n';
        return {{}, errors};
    }
    view.show();
    // Layout, asynchronous images and the first frames need a running event loop; grabbing at once
    // could catch a half-built page.
    test::spin(settle);
    QImage image = view.grabWindow();
    // The file is only for people to look at; the tests judge the image in memory, so a failed
    // save does not fail them.
    image.save(outputDir() + u'/' + name + u".png"_s);
    return {image, {}};
}

class PageElementsRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These settings are shared by the whole process, so they are put in place again before
        // each test, ahead of any view.
        AssetBundle::setRoot(kPageElementsRenderAssets);
        local_data::PreferenceStore::reload();
        theme::ThemeManager::instance().configure(FlavorType::desktop);
        theme::AppFonts::load(kPageElementsRenderAssets);
        // The controls' style can be chosen once per process, before the first view.
        static const bool styled = (theme::ControlsStyle::apply(), true);
        // The comma expression makes the call part of a static initialiser, so it runs in the
        // first SetUp and later ones skip it. The variable itself carries no information.
        Q_UNUSED(styled);
        localization::AppLocalization::reload();
        // The same 375 by 815 is used for the window in render(); the two have to be changed
        // together.
        screen::ScreenUtil::init(375, 815, QSizeF(375, 815), 1, 0);
    }
};

// Samples every third pixel in both directions, which for a 375 by 815 picture is 125 by 272, or
// 34000 pixels. A blank page counts 1 and a null image 0. Lines one pixel wide may fall between
// the samples.
int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

} // namespace

TEST_F(PageElementsRenderTest, TextsButtonsAndSearchBar)
{
    // The page puts the states side by side: a heading too long for its line, and buttons that are
    // ready, loading and without an action. The first search bar clicks its own toggle on
    // completion and the second is left alone; with no animation time both have settled before the
    // grab.
    const Rendered r = render(u"elements"_s, uR"(
import QtQuick
import Orvane
Rectangle {
    color: "white"
    Column {
        x: 16; y: 16; spacing: 16; width: 343
        AppHeadLineSixText { width: 343; text: "A heading of several words that is far too long for one line" }
        AppHeadLineOneText { text: "Headline one: medium face, three lines at most" }
        AppBodyText { width: 343; text: "Body text of several lines, centred, in the default size of fourteen pixels, wrapping between words as it should." }
        Row {
            spacing: 16
            SubmitButton { objectName: "submit"; text: "Submit"; pressAction: () => {} }
            SubmitButton { text: "Submit"; loading: true; pressAction: () => {} }
            SubmitButton { text: "Disabled" }
        }
        CustomIconButton { KestronaSvgIcon { name: "addSVG"; anchors.fill: parent } }
        Rectangle {
            width: 343; height: 56; color: Theme.color(ColorKey.AccentColor)
            AnimSearchBar {
                id: bar
                anchors.fill: parent
                openWidth: 343
                animationDurationMs: 0
                hintText: "Search here..."
                Component.onCompleted: toggleButton.clicked(null)
            }
        }
        Rectangle {
            width: 343; height: 56; color: Theme.color(ColorKey.AccentColor)
            AnimSearchBar { anchors.fill: parent; openWidth: 343; animationDurationMs: 0 }
        }
    }
})"_s,
                                300);
    // The error is checked first, so that a mistake in the QML shows its message and not just a
    // null image.
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_FALSE(r.image.isNull());
    EXPECT_GT(distinctColours(r.image), 20) << "the texts and controls were drawn";
}

TEST_F(PageElementsRenderTest, EmptyStateAndLoader)
{
    // Only a vector path is given, so the empty state has to draw the SVG. The loader starts at
    // 500 and is 315 high, which fills the window down to 815.
    const Rendered r = render(u"empty_state"_s, uR"(
import QtQuick
import Orvane
Rectangle {
    color: "white"
    EmptyState {
        width: 375; height: 500
        vectorPath: "assets/icons/svg/filtersSVG.svg"
        title: "No filters yet"
        message: "Filters you create or mark as favourite show here."
        actionText: "Create a filter"
        action: () => {}
    }
    FullPageLoader { y: 500; height: 315; indicatorColor: Theme.color(ColorKey.AccentColor) }
})"_s,
                                                       300);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_FALSE(r.image.isNull());
    // This is a floor that a blank page cannot reach, not a check of the layout.
    EXPECT_GT(distinctColours(r.image), 10);
}
