import QtQuick
import Orvane

// The languages page: one row per interface language, the stored one
// selected when the page opens; Update applies the choice through LanguageBloc.
Rectangle {
    id: page
    objectName: "languagesScreen"

    property bool isSecondPane: false
    // Closes the page when it sits in the settings second pane.
    property var closeSecondPane: null

    readonly property var bloc: BlocRegistry.languageBloc
    property int selectedId: -1
    readonly property var languages: bloc.languageList()

    color: "white"

    function close() {
        if (isSecondPane) {
            if (typeof closeSecondPane === "function")
                closeSecondPane()
            else
                BlocRegistry.settingsBloc.hideSecondPane()
            return
        }
        AppNavigator.popRoute(page)
    }

    function update() {
        if (selectedId === -1) {
            CommonFunctions.showToast(L.text("noLanguageSelected", "No Language Selected"))
            return
        }
        const name = bloc.nameForId(selectedId)
        bloc.loadLanguage(bloc.codeForId(selectedId))
        CommonFunctions.showToast(L.text("languageChangedTo", "Language changed to") + " " + name)
        close()
    }

    Component.onCompleted: {
        AnalyticsManager.logEvent("languagesPage")
        selectedId = bloc.storedLanguageId()
    }

    SettingsPageBar {
        id: bar
        width: parent.width
        title: L.text("changeLanguage", "Change language")
        actionText: L.text("update", "Update").toUpperCase()
        onBack: () => page.close()
        onAction: () => page.update()
    }

    AppListView {
        objectName: "languageList"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: page.languages
        delegate: SingleLanguageRow {
            required property var modelData
            required property int index
            objectName: "language_" + modelData.code
            width: ListView.view.width
            selectedId: page.selectedId
            languageId: modelData.id
            name: modelData.name
            showDivider: index < page.languages.length - 1
            onSelect: id => page.selectedId = id
        }
    }
}
