import QtQuick
import Orvane

// One collapsible section of the idea details overview: a bordered box with
// the title and an arrow (up while open); a tap on the title row folds or
// unfolds the rows over 300 ms. It opens animated when first shown.
Rectangle {
    id: section
    objectName: "issueDetailsFieldsSection"
    property string title
    property var fields: []
    property var controller: null
    property var details: null
    property bool expanded: true
    property real progress: 0

    width: parent ? parent.width : 300
    height: column.implicitHeight + 24
    color: "transparent"
    border.width: 1
    border.color: "#E0E0E0"
    radius: 4

    Behavior on progress { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
    Component.onCompleted: progress = 1

    function toggleExpansion() {
        expanded = !expanded
        progress = expanded ? 1 : 0
    }

    Column {
        id: column
        x: 12
        y: 12
        width: section.width - 24
        Item {
            TabStop.onActivated: section.toggleExpansion()
            objectName: "issueDetailsFieldsSectionHeader"
            width: parent.width
            height: 30
            JpdText {
                objectName: "issueDetailsFieldsSectionTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: section.title
                font.weight: 600
                width: parent.width - 30
            }
            Text {
                textFormat: Text.PlainText
                objectName: "issueDetailsFieldsSectionArrow"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: section.expanded ? "keyboard_arrow_up" : "keyboard_arrow_down"
                font.family: "Material Icons"
                font.pixelSize: 22
                color: Theme.color(ColorKey.GrayText)
            }
            MouseArea { anchors.fill: parent; onClicked: section.toggleExpansion() }
        }
        Rectangle {
            visible: section.expanded
            width: parent.width
            height: 1
            color: "#E0E0E0"
        }
        Item {
            width: parent.width
            height: rows.implicitHeight * section.progress
            clip: true
            Column {
                id: rows
                width: parent.width
                Repeater {
                    model: section.fields
                    JPDFieldWidget {
                        required property var modelData
                        cell: modelData
                        controller: section.controller
                    }
                }
            }
        }
    }
}
