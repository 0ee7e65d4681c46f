/*
 * Prepares the test process in the two steps Qt Quick Test calls on its setup object. Once the
 * application exists, the home folders are redirected and the assets, theme, fonts and texts are
 * loaded. Once the engine exists, it gets the module path, the icon providers and the fixtures.
 * The second step has to be done before a test file loads, since its imports are resolved then.
 */
#include "tests/qml/qml_test_setup.h"

#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/core_widgets/icons/icon_image_providers.h"
#include "app/theme_manager/app_fonts.h"
#include "app/theme_manager/controls_style.h"
#include "app/theme_manager/theme_manager.h"
#include "tests/qml/assets_object_fixtures.h"
#include "tests/qml/attachment_fixtures.h"
#include "tests/qml/chat_fixtures.h"
#include "tests/qml/choice_field_fixtures.h"
#include "tests/qml/create_screen_fixtures.h"
#include "tests/qml/editor_fixtures.h"
#include "tests/qml/field_row_fixtures.h"
#include "tests/qml/issue_form_fixtures.h"
#include "tests/qml/search_sheet_fixtures.h"
#include "tests/qml/section_fixtures.h"
#include "tests/qml/tempo_fixtures.h"
#include "tests/support/test_paths.h"

#include <QQmlEngine>

namespace orvane::test {

void QmlTestSetup::applicationAvailable()
{
    // Nothing a test writes may reach the user's folders.
    qputenv("HOME", m_home.path().toUtf8());
    // Set as well as HOME because an inherited XDG_CONFIG_HOME takes precedence over the .config
    // folder under HOME.
    qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
    // Has to come before the font loading below, which is handed AssetBundle::root().
    AssetBundle::setRoot(dataAssetsDir());
    theme::ThemeManager::instance().configure(FlavorType::desktop);
    theme::AppFonts::load(AssetBundle::root());
    theme::ControlsStyle::apply();
    localization::AppLocalization::reload();
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    // The module's qmldir and QML files live at qrc:/Orvane.
    engine->addImportPath(QStringLiteral("qrc:/"));
    icons::registerIconProviders(engine);
    FieldRowFixtures::install(engine);
    SearchSheetFixtures::install(engine);
    EditorFixtures::install(engine);
    TempoFixtures::install(engine);
    CreateScreenFixtures::install(engine);
    ChoiceFieldFixtures::install(engine);
    IssueFormFixtures::install();
    SectionFixtures::install(engine);
    ChatFixtures::install(engine);
    AttachmentFixtures::install(engine);
    AssetsObjectFixtures::install(engine);
}

} // namespace orvane::test
