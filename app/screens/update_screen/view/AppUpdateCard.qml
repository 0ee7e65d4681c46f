import QtQuick
import QtQuick.Controls
import Orvane

// One update on the update screen: the client's icon, a title and subtitle,
// an optional Update button, an optional warning and an optional link below.
Item {
    id: card

    property string title
    property string subtitle
    property string warningText
    property string linkText
    property bool hasUpdateAction: false
    property bool hasLinkAction: false
    property url iconSource
    property string updateLabel: L.text("update", "Update")
    property color warningColor: Theme.color(ColorKey.RedColor)
    property color linkColor: Theme.color(ColorKey.BlueLink)

    signal updateClicked()
    signal linkClicked()

    implicitHeight: panel.height + (link.visible ? link.implicitHeight + 8 : 0)

    Rectangle {
        id: panel
        width: parent.width
        height: 130
        radius: 8
        color: Theme.color(ColorKey.BottomSheetBackground)
        border.color: Theme.color(ColorKey.Hint)

        Row {
            id: row
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 12

            Rectangle {
                id: iconPanel
                width: 65
                height: 65
                radius: 8
                color: Theme.color(ColorKey.Background)
                Image {
                    anchors.fill: parent
                    anchors.margins: 6
                    source: card.iconSource
                    fillMode: Image.PreserveAspectFit
                    visible: card.iconSource.toString() !== ""
                }
            }

            Column {
                width: row.width - iconPanel.width - (updateButton.visible ? updateButton.width + row.spacing : 0) - row.spacing
                spacing: 4
                Text {
                    textFormat: Text.PlainText
                    objectName: "cardTitle"
                    width: parent.width
                    text: card.title
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: Theme.color(ColorKey.PrimaryText)
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "cardSubtitle"
                    width: parent.width
                    text: card.subtitle
                    font.pixelSize: 14
                    color: Theme.color(ColorKey.SecondaryText)
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }

            Button {
                id: updateButton
                objectName: "updateButton"
                visible: card.hasUpdateAction
                text: card.updateLabel
                contentItem: ControlText {}
                onClicked: card.updateClicked()
            }
        }

        Text {
            textFormat: Text.PlainText
            objectName: "warningText"
            anchors { left: parent.left; right: parent.right; top: row.bottom; margins: 12 }
            visible: card.warningText !== ""
            text: card.warningText
            color: card.warningColor
            font.pixelSize: 13
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    Text {
        textFormat: Text.PlainText
        TabStop.onActivated: card.linkClicked()
        id: link
        objectName: "linkText"
        anchors { left: parent.left; top: panel.bottom; topMargin: 8 }
        visible: card.linkText !== "" && card.hasLinkAction
        text: card.linkText
        color: card.linkColor
        font.underline: true
        font.pixelSize: 14
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: card.linkClicked()
        }
    }
}
