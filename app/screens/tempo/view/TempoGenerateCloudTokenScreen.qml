import QtQuick
import QtQuick.Controls
import Orvane

// Entry and check of a Tempo Cloud API token. Save checks the token with
// Tempo; an accepted token is stored in the account and closes this page and
// the authentication page below it. The token is shown masked.
Rectangle {
    id: page
    objectName: "tempoGenerateCloudTokenScreen"
    color: "white"

    // The authentication page this one was opened from; closed with it.
    property Item authenticatePage: null

    Component.onCompleted: AnalyticsManager.logEvent("tempoGenerateCloudToken")

    TempoTokenController {
        id: controller
        onSaved: {
            const below = page.authenticatePage
            AppNavigator.popRoute(page)
            if (below)
                AppNavigator.popRoute(below)
        }
    }

    WorkLogBar {
        id: bar
        width: parent.width
        title: L.text("tokenGeneration", "Token Generation")
        onBack: () => AppNavigator.popRoute(page)
    }

    Column {
        anchors.top: bar.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        spacing: 20

        LogTimeField {
            id: tokenField
            objectName: "tempoTokenField"
            width: parent.width
            label: L.text("tempoToken", "Tempo Token")
            hint: L.text("typeHere", "Start typing here")
            isRequired: true
            isTextInput: true
            secret: true
            initialValue: controller.hasToken ? controller.token : undefined
            onChanged: value => controller.token = value
            onClear: controller.clearToken()
        }

        Row {
            width: parent.width
            Button {
                id: generate
                objectName: "generateTokenButton"
                flat: true
                text: L.text("generateToken", "Generate Token")
                palette.buttonText: Theme.color(ColorKey.AccentColor)
                onClicked: WebLinkLauncher.openInBrowser(controller.generateTokenUrl())
            }
            Item { width: parent.width - generate.width - save.width; height: 1 }
            Rectangle {
                TabStop.onActivated: controller.save()
                id: save
                objectName: "saveTokenButton"
                width: Math.max(80, page.width * 0.15)
                height: 40
                radius: 10
                color: controller.hasToken ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.LightGrayText)
                BusyIndicator {
                    objectName: "saveTokenBusy"
                    anchors.centerIn: parent
                    visible: controller.busy
                    running: controller.busy
                    width: 20
                    height: 20
                    palette.dark: "white"
                }
                Text {
                    visible: !controller.busy
                    anchors.centerIn: parent
                    text: L.text("save", "Save")
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: controller.save()
                }
            }
        }
    }
}
