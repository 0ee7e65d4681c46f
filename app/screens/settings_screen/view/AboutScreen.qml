import QtQuick
import Orvane

// The about page: the application's version and the link to the product
// documentation.
Rectangle {
    id: page
    objectName: "aboutScreen"

    property bool isSecondPane: false
    property var closeSecondPane: null
    // Empty until the package information has been read, after the first frame.
    property string versionText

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

    Component.onCompleted: {
        AnalyticsManager.logEvent("aboutPage")
        Qt.callLater(() => page.versionText = AboutInfo.versionText())
    }

    SettingsPageBar {
        id: bar
        width: parent.width
        title: L.text("about", "About")
        onBack: () => page.close()
    }

    Column {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16

        SingleDetailsRow {
            width: parent.width
            label: L.text("version", "Version")
            ImageTextRow {
                objectName: "versionRow"
                width: 300
                label: page.versionText
            }
        }

        Item { width: 1; height: 25 }

        Item {
            TabStop.onActivated: CommonFunctions.navigateToDocumentation(documentation.text, AboutInfo.documentationUrl())
            objectName: "documentationRow"
            width: parent.width
            height: 40
            Text {
                id: documentation
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: L.text("documentation", "Documentation")
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.LightGrayText)
                font.family: "Montserrat"
                font.pixelSize: 16
            }
            SvgPicture {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                rotation: AppBlocValues.isRightToLeft ? 180 : 0
                svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#9e9e9e" d="M12 4l-1.41 1.41L16.17 11H4v2h12.17l-5.58 5.59L12 20l8-8z"/></svg>'
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                // The documentation page: on this platform it hands the
                // address to the default browser and closes again.
                onClicked: CommonFunctions.navigateToDocumentation(documentation.text, AboutInfo.documentationUrl())
            }
        }
    }
}
