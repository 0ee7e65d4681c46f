// The end-to-end test program. With "--seed-account" it only stores an
// account in the profile its environment names (the run before a test's
// start-up), and ends.

#include "app/main/main_common.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/support/day_argument.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <cstring>

Q_IMPORT_QML_PLUGIN(OrvanePlugin)

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    orvane::test::applyDayArgument(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--seed-account") == 0) {
        QGuiApplication app(argc, argv);
        orvane::setApplicationIdentity(QStringLiteral(ORVANE_PROJECT_VERSION));
        return orvane::e2e::runSeedAccount();
    }
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    orvane::setApplicationIdentity(QStringLiteral(ORVANE_PROJECT_VERSION));
    return RUN_ALL_TESTS();
}
