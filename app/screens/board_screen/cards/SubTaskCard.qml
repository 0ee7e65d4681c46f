import QtQuick
import Orvane

// A sub-task on a board column: a line naming its parent above the sub-task's
// own card. A click outside the inner card opens the sub-task.
Item {
    id: sub
    objectName: "subTaskCard_" + (cardData.issueKey || "")

    property var cardData: ({})
    property var columnItems: []
    property BoardCardActions actions: null
    property string selectedIssueKey: ""

    readonly property bool flagged: cardData.flagged === true
    readonly property bool wide: Window.window ? CommonUtils.isTablet(Window.window.width, Window.window.height) : false

    implicitWidth: 300
    implicitHeight: column.implicitHeight + 12
    // A tab stop: Enter and Space open the sub-task as a click does.
    TabStop.onActivated: if (sub.actions) sub.actions.openIssue(sub.cardData.issueKey, "", sub.wide)

    Rectangle {
        visible: !sub.flagged
        anchors.fill: background
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        radius: background.radius
        color: "#22000000"
    }
    Rectangle {
        id: background
        objectName: "subTaskBackground"
        anchors.fill: parent
        radius: 4
        color: BoardCardLook.subTaskColor(sub.flagged)
        clip: true
        Rectangle {
            visible: sub.cardData.hasBorder === true
            width: 3
            height: parent.height
            color: sub.cardData.borderColor !== undefined ? sub.cardData.borderColor : "transparent"
        }
    }
    TapHandler {
        objectName: "subTaskTap"
        onTapped: {
            if (sub.actions)
                sub.actions.openIssue(sub.cardData.issueKey, "", sub.wide)
        }
    }

    Column {
        id: column
        y: 6
        width: parent.width
        spacing: 4
        Text {
            textFormat: Text.PlainText
            objectName: "subTaskParent"
            x: 12
            width: parent.width - 24
            text: sub.cardData.parentHeader || ""
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.color(ColorKey.GrayText)
        }
        SingleBoardCard {
            width: parent.width
            height: implicitHeight
            inner: true
            cardData: sub.cardData
            columnItems: sub.columnItems
            actions: sub.actions
            selectedIssueKey: sub.selectedIssueKey
        }
    }
}
