#include "app/core_widgets/screen_util/screen_util.h"
#include "app/theme_manager/app_fonts.h"
#include "app/theme_manager/controls_style.h"
#include "app/theme_manager/theme_manager.h"
#include "app/theme_manager/types/common_theme_type.h"
#include "app/theme_manager/types/desktop_theme_type.h"
#include "app/theme_manager/types/vlm_theme_type.h"

#include "tests/support/test_support.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <set>
#include "tests/support/test_paths.h"

namespace theme_manager_test {

using orvane::FlavorType;
using namespace orvane::theme;
using orvane::screen::ScreenUtil;
using namespace Qt::Literals::StringLiterals;

namespace {

// The colour table: Common; Desktop, VLM and PELLOR; Brindle (0: left to Common).
struct Row {
    ColorKey key;
    Argb common, blue, brindle;
};
const Row kTable[] = {
    {ColorKey::PrimaryColor, 0xFF5B36C4, 0xFF828182, 0xFFF15B40},
    {ColorKey::AccentColor, 0xFF4C6166, 0xFF2F81BB, 0xFF37474F},
    {ColorKey::SubtitleColor, 0xFF9E9D9E, 0xFF6B778D, 0xFF6B778D},
    {ColorKey::SecondaryColor, 0xFF0FBED6, 0xFFFFA500, 0xFF40C0F1},
    {ColorKey::RedColor, 0xFFF61515, 0, 0},
    {ColorKey::SelectedChip, 0xFF0FBED6, 0xFFE0ECF5, 0xFFFAE6E1},
    {ColorKey::UnselectedChip, 0xFF9063F8, 0xFFF0F0F0, 0xFFF0F0F0},
    {ColorKey::Background, 0xFFFFFFFF, 0, 0},
    {ColorKey::PausedSla, 0xFFFF991F, 0, 0},
    {ColorKey::Placehodler, 0xFFFFFFFF, 0, 0},
    {ColorKey::PrimaryText, 0xFFFFFFFF, 0xFF4C6166, 0xFF4C6166},
    {ColorKey::SelectedIssueTablet, 0x4D9063F8, 0xFFE2EBF4, 0xFFE2EBF4},
    {ColorKey::GrayText, 0xFF4C6166, 0xFF4C6166, 0xFF4C6166},
    {ColorKey::LanguageRaw, 0xFFE6E6E6, 0xFF2F81BB, 0xFF37474F},
    {ColorKey::LightGrayText, 0xFF9E9D9E, 0xFF828182, 0xFF828182},
    {ColorKey::SecondaryText, 0xFF5B36C4, 0xFF828182, 0xFF828182},
    {ColorKey::AttachmentVideoBackground, 0xFFE1842A, 0, 0},
    {ColorKey::BreachedSla, 0xFFE3E2E2, 0, 0},
    {ColorKey::BreachedSlaText, 0xFF707070, 0, 0},
    {ColorKey::SlaAccepted, 0xFF36C46B, 0, 0},
    {ColorKey::BlueLink, 0xFF2196F3, 0, 0},
    {ColorKey::FirstStatusCategoryBackground, 0xFFE7F0FE, 0xFFE7F0FE, 0xFFE7F0FE},
    {ColorKey::SecondStatusCategoryBackground, 0xFFDBFDEF, 0xFFDBFDEF, 0xFFDBFDEF},
    {ColorKey::ThirdStatusCategoryBackground, 0xFFEFF0F2, 0xFFEFF0F2, 0xFFEFF0F2},
    {ColorKey::FirstStatusCategoryForeground, 0xFF154AC0, 0xFF154AC0, 0xFF154AC0},
    {ColorKey::SecondStatusCategoryForeground, 0xFF2C6248, 0xFF2C6248, 0xFF2C6248},
    {ColorKey::ThirdStatusCategoryForeground, 0xFF182642, 0xFF182642, 0xFF182642},
    {ColorKey::SelectedTab, 0xFF0FBED6, 0xFF2F81BB, 0xFF37474F},
    {ColorKey::UnselectedTab, 0xFFFFFFFF, 0xFF6B778D, 0xFF6B778D},
    {ColorKey::DashboardTitle, 0xFF1B0692, 0xFF4C6166, 0xFF4C6166},
    {ColorKey::IssueListCounter, 0xFF9D8DD8, 0xFFE0ECF5, 0xFFFAE6E1},
    {ColorKey::IssueListCounterText, 0xFFFFFFFF, 0xFF2F81BB, 0xFF37474F},
    {ColorKey::LoginScreenMain, 0xFF5B36C4, 0xFF2F81BB, 0xFF37474F},
    {ColorKey::ShowHomeBottomSheetIconOut, 0xFFFFFFFF, 0xFF2F81BB, 0xFF37474F},
    {ColorKey::ShowHomeBottomSheetIconIn, 0xFF5B36C4, 0xFFFFFFFF, 0xFFFFFFFF},
    {ColorKey::ManageAccountsItem, 0xFF5B36C4, 0xFFE0ECF5, 0xFFFAE6E1},
    {ColorKey::YellowColor, 0xFFF2A93B, 0xFFFFC107, 0xFFFFC107},
    {ColorKey::DarkMain, 0xFF1B5494, 0xFF1B5494, 0xFFB0412E},
    {ColorKey::BottomSheetBackground, 0xFFD4D3D3, 0xFFD4D3D3, 0xFFD4D3D3},
    {ColorKey::ActionsGray, 0xFF9E9D9E, 0xFF9E9D9E, 0xFF9E9D9E},
    {ColorKey::Hint, 0xFF9E9D9E, 0xFF9E9D9E, 0xFF9E9D9E},
    {ColorKey::SubtaskBg, 0xFFDFE1E5, 0xFFDFE1E5, 0xFFDFE1E5},
    {ColorKey::ShadowBlue, 0xFFE0ECF5, 0xFFE0ECF5, 0xFFFAE6E1},
    {ColorKey::ShadowGrey, 0xFFF0F0F0, 0xFFF0F0F0, 0xFFF0F0F0},
    {ColorKey::LightOrange, 0xFFFFE2AE, 0xFFFFE2AE, 0xFFFFE2AE},
    {ColorKey::ScreenTitle, 0xFF516063, 0xFF516063, 0xFF516063},
    {ColorKey::AnnouncementsSectionBg, 0xFFE8F5E9, 0, 0},
};

const FlavorType kAllFlavors[] = {FlavorType::vlm, FlavorType::rdx, FlavorType::desktop, FlavorType::pellor,
                                   FlavorType::brindle, static_cast<FlavorType>(9)};

// The manager and the scaler are process-wide: every test leaves them as it found them.
class ThemeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { saved = ThemeManager::instance().flavorType(); }
    void TearDown() override
    {
        ThemeManager::instance().configure(saved);
        ThemeManager::instance().setRightToLeft(false);
        ScreenUtil::init(375, 815, QSizeF(375, 815), 1, 0);
    }
    FlavorType saved{};
};

Argb expected(const Row &row, FlavorType flavor)
{
    switch (flavor) {
    case FlavorType::vlm:
    case FlavorType::desktop:
    case FlavorType::pellor:
        return row.blue ? row.blue : row.common;
    case FlavorType::brindle:
        return row.brindle ? row.brindle : row.common;
    default:
        return row.common;
    }
}

QString hex(Argb c) { return QString::number(c, 16).toUpper(); }

} // namespace

TEST_F(ThemeManagerTest, EveryKeyOfEveryFlavourHasTheColourOfTheTable)
{
    std::set<ColorKey> seen;
    for (const Row &row : kTable)
        seen.insert(row.key);
    ASSERT_EQ(int(seen.size()), kColorKeyCount);
    ASSERT_EQ(int(std::size(kTable)), kColorKeyCount);

    for (FlavorType flavor : kAllFlavors) {
        ThemeManager::instance().configure(flavor);
        EXPECT_EQ(ThemeManager::instance().themeType(), ThemeType::LightMode);
        for (const Row &row : kTable)
            EXPECT_EQ(hex(ThemeManager::instance().getColor(row.key)), hex(expected(row, flavor)))
                << colorKeyText(row.key).toStdString() << " in flavour " << int(flavor);
    }
}

TEST_F(ThemeManagerTest, DesktopSamplesAndKeyText)
{
    ThemeManager::instance().configure(FlavorType::desktop);
    EXPECT_EQ(ThemeManager::instance().getColor(ColorKey::RedColor), 0xFFF61515u);
    EXPECT_EQ(ThemeManager::instance().getColor(ColorKey::Background), 0xFFFFFFFFu);
    EXPECT_EQ(ThemeManager::instance().getColor(ColorKey::AccentColor), 0xFF2F81BBu);
    EXPECT_EQ(colorKeyText(ColorKey::Placehodler), u"ColorKey.Placehodler"_s);
    EXPECT_EQ(slotHex(0x4D0A0B0C), u"#0A0B0C"_s);
}

TEST_F(ThemeManagerTest, SwatchKeepsTheColourAndStepsTheAlpha)
{
    const MaterialSwatch s = DesktopThemeType::instance().createMaterialColor(0xFF2F81BB);
    const int alphas[] = {12, 51, 102, 153, 204, 229, 204, 153, 102};
    EXPECT_EQ(s.value, 0xFF2F81BBu);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(s.shades[i].first, 50 * (i + 1));
        EXPECT_EQ(int(s.shades[i].second >> 24), alphas[i]) << "shade " << s.shades[i].first;
        EXPECT_EQ(s.shades[i].second & 0xFFFFFFu, 0x2F81BBu);
    }
}

TEST_F(ThemeManagerTest, DarkThemeDataDiffersOnlyInBrightness)
{
    for (FlavorType flavor : kAllFlavors) {
        ThemeManager::instance().configure(flavor);
        ThemeData light = ThemeManager::instance().getThemeData(ThemeType::LightMode);
        ThemeData dark = ThemeManager::instance().getThemeData(ThemeType::DarkMode);
        EXPECT_FALSE(light.dark);
        // The common theme is light in both.
        EXPECT_EQ(dark.dark, flavor != FlavorType::rdx && flavor != static_cast<FlavorType>(9));
        dark.dark = false;
        EXPECT_EQ(light, dark) << "flavour " << int(flavor);
    }
}

TEST_F(ThemeManagerTest, FlavourRecipeUsesOnlyTheFlavoursOwnColours)
{
    ThemeManager::instance().configure(FlavorType::desktop);
    const ThemeData d = ThemeManager::instance().getThemeData(ThemeType::LightMode);
    EXPECT_EQ(d.primary, 0xFF828182u);
    EXPECT_EQ(d.seed, createMaterialColor(0xFF2F81BB));
    EXPECT_EQ(d.schemeTertiary, 0xFF6B778Du);
    EXPECT_EQ(d.fabBackground, 0xFF2F81BBu);
    EXPECT_EQ(d.appBarForeground, 0xFF1B5494u);
    EXPECT_EQ(d.appBarTitle.color, 0xFF4C6166u); // GrayText for the desktop
    EXPECT_EQ(d.scrollBarThumb, 0xFF9E9D9Eu);
    EXPECT_EQ(d.datePickerHeaderBackground, 0xFFE2EBF4u);
    // The dialog keys are left to the common table: no colour of its own.
    EXPECT_FALSE(d.dialogBackground);
    EXPECT_FALSE(d.dialogTitleColor);
    EXPECT_FALSE(d.dialogContentColor);

    const ThemeData vlm = VLMThemeType::instance().getThemeData(ThemeType::LightMode, {});
    EXPECT_EQ(vlm.appBarTitle.color, 0xFF516063u); // ScreenTitle for the others
    EXPECT_FALSE(vlm.scrollBarThumb);
    EXPECT_FALSE(vlm.dialogBackground);
}

TEST_F(ThemeManagerTest, CommonThemeServesRdxAndUnknownFlavours)
{
    ScreenUtil::init(750, 1630, QSizeF(375, 815), 1, 0); // text factor 2
    const ThemeData common = CommonThemeType::instance().getNonOptionalThemeData(
        ThemeType::LightMode, ThemeManager::instance().environment());
    for (FlavorType flavor : {FlavorType::rdx, static_cast<FlavorType>(9)}) {
        ThemeManager::instance().configure(flavor);
        EXPECT_EQ(&ThemeManager::instance().prepareService(), &CommonThemeType::instance());
        EXPECT_EQ(ThemeManager::instance().getThemeData(ThemeType::LightMode), common);
    }
    ASSERT_EQ(common.textStyles.size(), 4u);
    EXPECT_EQ(common.textStyles[2].first, u"bodyMedium"_s);
    EXPECT_DOUBLE_EQ(common.textStyles[2].second.size, 28);
    EXPECT_DOUBLE_EQ(common.dialogTitle->size, 32);
    EXPECT_DOUBLE_EQ(common.appBarTitle.size, 20); // not scaled
    EXPECT_EQ(common.appBarBackground, 0xFF5B36C4u);
    EXPECT_EQ(common.fontFamily, kMontserratFamily);
}

TEST_F(ThemeManagerTest, RightToLeftSwitchesTextStylesButNotDialogs)
{
    ThemeManager::instance().configure(FlavorType::rdx);
    ThemeManager::instance().setRightToLeft(true);
    const ThemeData d = ThemeManager::instance().getThemeData(ThemeType::LightMode);
    EXPECT_EQ(d.fontFamily, kArabicFamily);
    EXPECT_EQ(d.appBarTitle.family, kArabicFamily);
    for (const auto &[name, style] : d.textStyles)
        EXPECT_EQ(style.family, kArabicFamily) << name.toStdString();
    EXPECT_EQ(d.dialogTitle->family, kMontserratFamily);
    EXPECT_EQ(d.dialogContent->family, kMontserratFamily);
}

TEST_F(ThemeManagerTest, FontsLoadFromTheAssetFolder)
{
    const auto result = AppFonts::load(orvane::test::dataAssetsDir());
    EXPECT_TRUE(result.ok()) << result.errors.join(u'\n').toStdString();
    EXPECT_TRUE(QFontDatabase::families().contains(kMontserratFamily));
    EXPECT_TRUE(QFontDatabase::families().contains(kArabicFamily));
    const QStringList styles = QFontDatabase::styles(kMontserratFamily);
    for (const char *style : {"Regular", "Medium", "Bold"})
        EXPECT_TRUE(styles.contains(QLatin1String(style))) << style;

    const auto missing = AppFonts::load(orvane::test::testRoot());
    EXPECT_FALSE(missing.ok());
}

TEST_F(ThemeManagerTest, TextFamiliesDrawChineseAndEmojiWithTheNotoFaces)
{
    const auto result = AppFonts::load(orvane::test::dataAssetsDir());
    ASSERT_TRUE(result.ok()) << result.errors.join(u'\n').toStdString();
    struct Case {
        const char *name;
        QString text;
        QString face;
    } cases[] = {
        {"latin stays in the family", u"Aa"_s, QString()},
        {"simplified Chinese", u"\u7b80\u4f53\u4e2d\u6587"_s, u"Noto Sans CJK SC"_s},
        {"emoji with a colour face", u"\U0001F600"_s, u"Noto Color Emoji"_s},
        {"emoji fontconfig would draw in black and white", u"\U0001F680"_s, u"Noto Color Emoji"_s},
    };
    for (const QString &family : AppFonts::textFamilies()) {
        if (!QFontDatabase::families().contains(family))
            continue; // Helvetica is not installed; its text resolves by substitution alone
        for (const Case &c : cases) {
            if (c.face.isEmpty() && family != kMontserratFamily)
                continue; // the Arabic face has no Latin letters of its own
            SCOPED_TRACE(family.toStdString() + " / " + c.name);
            QFont font(family);
            font.setPixelSize(14);
            QTextLayout layout(c.text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            ASSERT_EQ(runs.size(), 1);
            EXPECT_EQ(runs.first().rawFont().familyName(), c.face.isEmpty() ? family : c.face);
            for (quint32 glyph : runs.first().glyphIndexes())
                EXPECT_NE(glyph, 0u) << "a missing glyph (a box)";
        }
    }
}

TEST_F(ThemeManagerTest, ControlsStyleTakesTheLightThemesColours)
{
    struct Case {
        FlavorType flavor;
        ControlsStyleSettings expected;
    } cases[] = {
        {FlavorType::desktop,
         {u"Material"_s, u"Light"_s, u"#828182"_s, u"#2F81BB"_s, u"#FFFFFF"_s, kMontserratFamily}},
        {FlavorType::brindle,
         {u"Material"_s, u"Light"_s, u"#F15B40"_s, u"#37474F"_s, u"#FFFFFF"_s, kMontserratFamily}},
        {FlavorType::rdx, {u"Material"_s, u"Light"_s, u"#5B36C4"_s, u"#4C6166"_s, u"#FFFFFF"_s, kMontserratFamily}},
    };
    for (const Case &c : cases) {
        ThemeManager::instance().configure(c.flavor);
        EXPECT_EQ(ControlsStyle::settingsFor(ThemeManager::instance().getThemeData(ThemeType::LightMode)), c.expected)
            << int(c.flavor);
    }
    const auto dark = ControlsStyle::settingsFor(ThemeManager::instance().getThemeData(ThemeType::DarkMode));
    EXPECT_EQ(dark.mode, u"Light"_s); // rdx: the common theme has no dark mode
}

} // namespace theme_manager_test
