#include "runner/dark_mode.h"

#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QWindow>

#include <gtest/gtest.h>

namespace dark_mode_test {

using namespace orvane::runner;

namespace {
QString writeSettings(const QByteArray &content)
{
    const QString path = orvane::test::testRoot() + QStringLiteral("/settings.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}
} // namespace

TEST(DarkMode, DecisionTable)
{
    using T = LightThemeSetting::Type;
    struct Case {
        LightThemeSetting setting;
        std::optional<bool> dark;
    };
    const Case cases[] = {
        {{T::Unsigned32, 0}, true},      // the user prefers dark applications
        {{T::Unsigned32, 1}, false},
        {{T::Unsigned32, 7}, false},     // any other value is light
        {{T::Missing, 0}, std::nullopt}, // unchanged
        {{T::Other, 0}, std::nullopt},   // wrong type: unchanged
    };
    for (const auto &c : cases)
        EXPECT_EQ(UseDarkTitleBar(c.setting), c.dark) << int(c.setting.type) << " " << c.setting.value;
}

TEST(DarkMode, ReaderMapsTheDesktopSetting)
{
    using T = LightThemeSetting::Type;
    struct Case {
        QByteArray content;
        T type;
        quint32 value;
    };
    const Case cases[] = {
        {"[Settings]\ngtk-application-prefer-dark-theme=1\n", T::Unsigned32, 0},
        {"[Settings]\ngtk-application-prefer-dark-theme = true\n", T::Unsigned32, 0},
        {"[Settings]\ngtk-application-prefer-dark-theme=0\n", T::Unsigned32, 1},
        {"[Settings]\ngtk-application-prefer-dark-theme=maybe\n", T::Other, 0},
        {"[Settings]\ngtk-theme-name=Adwaita\n", T::Missing, 0},
        {"[Other]\ngtk-application-prefer-dark-theme=1\n", T::Missing, 0},
    };
    for (const auto &c : cases) {
        const auto s = ReadAppsUseLightTheme(writeSettings(c.content));
        EXPECT_EQ(s.type, c.type) << c.content.constData();
        EXPECT_EQ(s.value, c.value) << c.content.constData();
    }
    EXPECT_EQ(ReadAppsUseLightTheme(QStringLiteral("/nonexistent/settings.ini")).type, T::Missing);
}

TEST(DarkMode, AppliedToTheWindowOnlyWhenDecided)
{
    QWindow window;
    ApplySystemDarkMode(&window, writeSettings("[Settings]\n"));
    EXPECT_FALSE(window.property("orvaneDarkTitleBar").isValid());
    ApplySystemDarkMode(&window, writeSettings("[Settings]\ngtk-application-prefer-dark-theme=1\n"));
    EXPECT_EQ(window.property("orvaneDarkTitleBar"), QVariant(true));
    ApplySystemDarkMode(&window, writeSettings("[Settings]\ngtk-application-prefer-dark-theme=0\n"));
    EXPECT_EQ(window.property("orvaneDarkTitleBar"), QVariant(false));
}

} // namespace dark_mode_test
