/*
 * Checks that the icon texts are filled with theme colours and that the image providers turn names
 * and code points into pixels. The SVG tests take a text from KestronaSVGIcons and hand it to
 * renderSvg, while the last test asks the providers for images by id, as a page would. All of them
 * rely on the asset root and flavour set once for the suite, which must happen before the first
 * icon text is requested.
 */
#include "app/app_localization/asset_bundle.h"
#include "app/core_widgets/icons/icon_image_providers.h"
#include "app/core_widgets/icons/kestrona_svg_icons.h"
#include "app/theme_manager/theme_manager.h"

#include <QRegularExpression>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

namespace icons_test {

using namespace orvane;
using namespace orvane::icons;
using namespace Qt::Literals::StringLiterals;

namespace {

// The icon texts are built once per process with the flavour configured at
// start-up, as in the application: the desktop one.
class IconsTest : public ::testing::Test
{
protected:
    // A text built earlier under another flavour would keep its colours for the rest of the
    // process, so this cannot be left to the single tests.
    static void SetUpTestSuite()
    {
        AssetBundle::setRoot((orvane::test::sourceDir() + QStringLiteral("/assets")));
        theme::ThemeManager::instance().configure(orvane::FlavorType::desktop);
    }
    // Suites that run later in the same process start from the vlm flavour; icon texts that are
    // already built do not change with it.
    static void TearDownTestSuite() { theme::ThemeManager::instance().configure(orvane::FlavorType::vlm); }
};

} // namespace

TEST_F(IconsTest, SlotsCarryTheDesktopColours)
{
    EXPECT_TRUE(KestronaSVGIcons::addSVG().contains(u"fill=\"#2F81BB\""_s)) << KestronaSVGIcons::addSVG().toStdString();
    EXPECT_TRUE(KestronaSVGIcons::selectFieldRightIcon().contains(u"stroke=\"#9E9D9E\""_s));
    EXPECT_TRUE(KestronaSVGIcons::oneToFivePercentClock().contains(u"#2F81BB"_s));
    EXPECT_TRUE(KestronaSVGIcons::oneToFivePercentClock().contains(u"#4c6166"_s));
    // A known key between double braces is replaced by its colour. An unknown one stays in place
    // with its braces, so a misspelled slot can be found in the finished text.
    EXPECT_EQ(KestronaSVGIcons::fillSlots(u"a{{ActionsGray}}b{{NoSuchKey}}c"_s), u"a#9E9D9Eb{{NoSuchKey}}c"_s);
}

TEST_F(IconsTest, EveryIconIsACompleteDrawableDocumentOfItsSize)
{
    struct Size {
        const char *name;
        int width, height;
    };
    // Declared sizes, rounded to whole pixels by the renderer (512 pt is 682.67 px).
    const Size sizes[] = {{"projectsSVG", 24, 24},        {"selectFieldRightIcon", 18, 18},
                          {"addSVG", 20, 20},             {"filtersSVG", 20, 20},
                          {"boardSVG", 20, 20},           {"dashboardSVG", 20, 20},
                          {"allIssuesFilterSVGIcon", 25, 25}, {"eyeSVGIcon", 25, 16},
                          {"actionBarArrowSVG", 23, 23},  {"eightyFiveToHundredPercentClock", 72, 84},
                          {"defaultItemSVG", 126, 126},   {"defaultIssueTypeSVG", 97, 96}};
    // The fixed count guards the loop below against passing on an empty or shortened list; it has
    // to be changed together with the set of icons.
    ASSERT_EQ(KestronaSVGIcons::names().size(), 23);
    for (const QString &name : KestronaSVGIcons::names()) {
        const QString text = KestronaSVGIcons::byName(name);
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(text.isEmpty());
        // Braces left over would mean a slot whose key the theme does not know.
        EXPECT_FALSE(text.contains(u"{{"_s));
        EXPECT_TRUE(text.contains(u"xmlns=\"http://www.w3.org/2000/svg\""_s));
        EXPECT_TRUE(text.contains(u"viewBox="_s));
        // The requested size is met exactly even for icons that are not square, such as the 25 by
        // 16 eyeSVGIcon.
        const QImage image = renderSvg(text.toUtf8(), QSize(48, 48));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(48, 48));
        // Something is drawn.
        bool painted = false;
        // One pixel that is not fully transparent is enough, and both loops stop as soon as it is
        // found.
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(painted);
    }
    for (const Size &s : sizes) {
        QSize natural;
        // With no size requested, the document's own size is reported through the last argument.
        // The checks allow one pixel of rounding.
        renderSvg(KestronaSVGIcons::byName(QString::fromLatin1(s.name)).toUtf8(), {}, &natural);
        EXPECT_NEAR(natural.width(), s.width, 1) << s.name;
        EXPECT_NEAR(natural.height(), s.height, 1) << s.name;
    }
    EXPECT_TRUE(KestronaSVGIcons::byName(u"noSuchIcon"_s).isEmpty());
}

TEST_F(IconsTest, GlyphProviderDrawsKnownCodePointsInTheirColour)
{
    KestronaGlyphImageProvider provider;
    for (uint code : {KestronaIcons::kAvatar, KestronaIcons::kImageLoading, KestronaIcons::kPictureLoading,
                      KestronaIcons::kSvgAvatarLoading, KestronaIcons::kFilter}) {
        QSize size;
        // The id is the code point in hexadecimal, a slash, and the colour with alpha first, so
        // ffff0000 is opaque red.
        const QImage image =
            provider.requestImage(QString::number(code, 16) + u"/ffff0000"_s, &size, QSize(40, 40));
        SCOPED_TRACE(code);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(size, QSize(40, 40));
        int red = 0, other = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const QColor c = image.pixelColor(x, y);
                // Only fully opaque pixels are judged, since the smoothed edges of a glyph are
                // partly transparent. More than 40 of the 1600 pixels must be pure red and no
                // opaque pixel may have another colour.
                if (c.alpha() == 255)
                    (c.red() == 255 && c.green() == 0 && c.blue() == 0 ? red : other)++;
            }
        EXPECT_GT(red, 40);
        EXPECT_EQ(other, 0);
    }
    QSize size;
    // A translucent colour keeps its alpha.
    const QImage half = provider.requestImage(u"e800/80ff0000"_s, &size, QSize(40, 40));
    // The highest alpha is compared because edge pixels lie below it. Hexadecimal 80 is 128, and
    // one step is allowed for rounding.
    int maxAlpha = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            maxAlpha = qMax(maxAlpha, half.pixelColor(x, y).alpha());
    EXPECT_NEAR(maxAlpha, 128, 1);
    // A code point that is not drawn, a code that is not hexadecimal and an unreadable colour each
    // give a null image, not a substitute.
    EXPECT_TRUE(provider.requestImage(u"e801/ffffffff"_s, &size, QSize(20, 20)).isNull());
    EXPECT_TRUE(provider.requestImage(u"zz/ffffffff"_s, &size, QSize(20, 20)).isNull());
    EXPECT_TRUE(provider.requestImage(u"e800/nocolour"_s, &size, QSize(20, 20)).isNull());

    KestronaSvgImageProvider svgProvider;
    // A height of 0 counts as not given: with a width of 30 the square icon comes out as 30 by 30.
    EXPECT_EQ(svgProvider.requestImage(u"addSVG"_s, &size, QSize(30, 0)).size(), QSize(30, 30));
}

} // namespace icons_test
