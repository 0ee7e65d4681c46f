// Runs the Qt Quick Tests of this folder with the Orvane QML module, the
// shipped assets, the icon image providers and the desktop theme.

#include "tests/qml/qml_test_setup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(OrvanePlugin)

QUICK_TEST_MAIN_WITH_SETUP(orvane_qml, orvane::test::QmlTestSetup)
