// Runs the Qt Quick Tests of this folder with the Orvane QML module, the
// shipped assets, the icon image providers and the desktop theme.

#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/core_widgets/icons/icon_image_providers.h"
#include "tests/qml/create_screen_fixtures.h"
#include "tests/qml/choice_field_fixtures.h"
#include "tests/qml/editor_fixtures.h"
#include "tests/qml/field_row_fixtures.h"
#include "tests/qml/issue_form_fixtures.h"
#include "tests/qml/search_sheet_fixtures.h"
#include "tests/qml/tempo_fixtures.h"
#include "tests/qml/section_fixtures.h"
#include "tests/qml/chat_fixtures.h"
#include "tests/qml/attachment_fixtures.h"
#include "tests/qml/assets_object_fixtures.h"
#include "app/theme_manager/app_fonts.h"
#include "app/theme_manager/controls_style.h"
#include "app/theme_manager/theme_manager.h"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>
#include "tests/support/test_paths.h"

Q_IMPORT_QML_PLUGIN(OrvanePlugin)

class QmlTestSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        // Nothing a test writes may reach the user's folders.
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
        orvane::AssetBundle::setRoot(orvane::test::dataAssetsDir());
        orvane::theme::ThemeManager::instance().configure(orvane::FlavorType::desktop);
        orvane::theme::AppFonts::load(orvane::AssetBundle::root());
        orvane::theme::ControlsStyle::apply();
        orvane::localization::AppLocalization::reload();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // The module's qmldir and QML files live at qrc:/Orvane.
        engine->addImportPath(QStringLiteral("qrc:/"));
        orvane::icons::registerIconProviders(engine);
        orvane::test::FieldRowFixtures::install(engine);
        orvane::test::SearchSheetFixtures::install(engine);
        orvane::test::EditorFixtures::install(engine);
        orvane::test::TempoFixtures::install(engine);
        orvane::test::CreateScreenFixtures::install(engine);
        orvane::test::ChoiceFieldFixtures::install(engine);
        orvane::test::IssueFormFixtures::install();
        orvane::test::SectionFixtures::install(engine);
        orvane::test::ChatFixtures::install(engine);
        orvane::test::AttachmentFixtures::install(engine);
        orvane::test::AssetsObjectFixtures::install(engine);
    }

private:
    QTemporaryDir m_home;
};

QUICK_TEST_MAIN_WITH_SETUP(orvane_qml, QmlTestSetup)

#include "qml_test_main.moc"
