import QtQuick
import QtQuick.Controls
import Orvane

// "Track Issue", a home page: pick an issue, type a description and start a
// tracker with "Track Time". Back returns to the Tempo menu.
Rectangle {
    id: screen
    objectName: "trackerTempoScreen"
    color: "white"
    implicitWidth: 640
    implicitHeight: 720
    readonly property TrackerTempoController controller: ownController

    TrackerTempoController { id: ownController }

    WorkLogBar {
        id: bar
        width: parent.width
        title: L.text("trackIssue", "Track Issue")
        showBack: true
        onBack: () => BlocRegistry.homeScreenBloc.setHomeScreen(TempoHomePages.page("tempoMenu"))
    }
    Text {
        TabStop.onActivated: controller.trackTime()
        objectName: "trackerTrackTime"
        anchors.right: bar.right
        anchors.rightMargin: 16
        anchors.verticalCenter: bar.verticalCenter
        text: L.text("trackTime", "Track Time")
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: Theme.color(ColorKey.PrimaryColor)
        MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: controller.trackTime() }
    }

    Column {
        anchors.top: bar.bottom
        anchors.topMargin: 16
        x: 18
        width: parent.width - 36
        spacing: 8

        Text {
            text: L.text("issue", "Issue") + " *"
            font.pixelSize: 13
            color: Theme.color(ColorKey.GrayText)
        }
        Rectangle {
            objectName: "trackerIssueChosen"
            visible: controller.issueKey.length > 0
            width: parent.width
            height: 40
            radius: 5
            border.color: Theme.color(ColorKey.ShadowGrey)
            Text {
                textFormat: Text.PlainText
                objectName: "trackerIssueText"
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 50
                elide: Text.ElideRight
                text: controller.issueKey + "  " + controller.issueSummary
                color: Theme.color(ColorKey.PrimaryText)
            }
            Text {
                TabStop.onActivated: controller.clearIssue()
                objectName: "trackerIssueClear"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: "✕"
                color: Theme.color(ColorKey.AccentColor)
                MouseArea { anchors.fill: parent; onClicked: controller.clearIssue() }
            }
        }
        TextField {
            objectName: "trackerIssueSearch"
            visible: controller.issueKey.length === 0
            width: parent.width
            placeholderText: L.text("searchIssues", "Search issues...")
            onTextEdited: controller.search(text)
            // Enter runs the search at once with the text as it stands.
            onAccepted: controller.search(text)
        }
        Repeater {
            model: controller.issueKey.length === 0 ? controller.results : []
            delegate: ItemDelegate {
                // A tab stop, pressed by Enter and Space as a click does.
                focusPolicy: Qt.StrongFocus
                required property var modelData
                objectName: "trackerIssueRow_" + modelData.key
                width: parent.width
                text: modelData.key + "  " + modelData.summary
                // The summary is the site's text: drawn as text, never as markup
                // (a styled label would fetch its pictures, with no context to resolve them by).
                contentItem: Text {
                    text: parent.text
                    textFormat: Text.PlainText
                    font: parent.font
                    color: Theme.color(ColorKey.PrimaryText)
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: controller.choose(modelData.key, modelData.summary)
            }
        }
        Item { width: 1; height: 8 }
        Text {
            text: L.text("description", "Description")
            font.pixelSize: 13
            color: Theme.color(ColorKey.GrayText)
        }
        TextField {
            objectName: "trackerDescription"
            width: parent.width
            placeholderText: L.text("description", "Description")
            text: controller.description
            onTextEdited: controller.description = text
            rightPadding: 30
            Text {
                TabStop.onActivated: controller.description = ""
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: "✕"
                color: Theme.color(ColorKey.AccentColor)
                MouseArea { anchors.fill: parent; onClicked: controller.description = "" }
            }
        }
    }
}
