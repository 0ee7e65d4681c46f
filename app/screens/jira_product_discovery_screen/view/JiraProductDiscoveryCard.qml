import QtQuick
import Orvane

// One idea in the narrow layout: the pinned fields, the rest under More/Less
// (300 ms), the roadmap colour as a left border, the three-dots control for
// users who may archive. A tap elsewhere opens the idea's details.
Item {
    id: card
    objectName: "jpdCard_" + (row.ideaKey || "")
    property var row: ({})
    property var controller: null
    property bool isExpanded: false
    property real cardWidth: controller ? controller.windowWidth : 360
    // The latest pinned-field count the board published.
    property int pinnedCount: controller ? controller.pinnedCount : 3

    readonly property var cells: row.cells || []
    readonly property int pinned: controller ? controller.pinnedPart(cells.length, pinnedCount) : cells.length
    readonly property real windowWidth: controller ? controller.windowWidth : 360
    readonly property real windowHeight: controller ? controller.windowHeight : 640

    function toggleExpansion() { isExpanded = !isExpanded }

    width: cardWidth
    implicitHeight: box.height + 8
    height: implicitHeight

    Rectangle {
        id: shadow
        x: box.x + 1
        y: box.y + 1
        width: box.width
        height: box.height
        color: "#33000000"
        radius: 2
    }
    Rectangle {
        TabStop.onActivated: if (card.controller) card.controller.cardTapped(card.row.ideaKey)
        id: box
        objectName: "jpdCardBox"
        x: 4
        y: 4
        width: card.width - 8
        height: content.implicitHeight + 24
        color: "white"

        MouseArea {
            anchors.fill: parent
            onClicked: if (card.controller) card.controller.cardTapped(card.row.ideaKey)
        }
        Rectangle {
            objectName: "jpdCardBorder"
            width: 4
            height: parent.height
            anchors.left: parent.left
            color: card.row.borderColor || "#00FFFFFF"
        }
        Column {
            id: content
            x: 12
            y: 12
            width: parent.width - 24
            Item {
                width: parent.width
                height: Math.max(fieldsColumn.implicitHeight, 24)
                Column {
                    id: fieldsColumn
                    objectName: "jpdCardFields"
                    width: JPDTheme.cardColumnWidth(card.windowWidth, card.windowHeight)
                    Repeater {
                        objectName: "jpdPinnedFields"
                        model: card.cells.slice(0, card.pinned)
                        JPDFieldWidget {
                            required property var modelData
                            cell: modelData
                            controller: card.controller
                        }
                    }
                    Item {
                        id: further
                        objectName: "jpdFurtherFields"
                        width: parent.width
                        clip: true
                        height: card.isExpanded ? furtherColumn.implicitHeight : 0
                        Behavior on height { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
                        Column {
                            id: furtherColumn
                            width: parent.width
                            Repeater {
                                model: card.cells.slice(card.pinned)
                                JPDFieldWidget {
                                    required property var modelData
                                    cell: modelData
                                    controller: card.controller
                                }
                            }
                        }
                    }
                }
                Item {
                    TabStop.onActivated: card.controller.cardOptionsTapped(card.row.ideaKey)
                    objectName: "jpdCardOptions"
                    visible: card.controller !== null && card.controller.canArchive
                    anchors.right: parent.right
                    width: 30
                    height: 30
                    Text {
                        anchors.centerIn: parent
                        text: "more_vert"
                        font.family: "Material Icons"
                        font.pixelSize: 22
                        color: card.controller && card.row.ideaKey === card.controller.detailsIdeaKey ? "white" : "#5F6368"
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: card.controller.cardOptionsTapped(card.row.ideaKey)
                    }
                }
            }
            Item {
                TabStop.onActivated: card.toggleExpansion()
                objectName: "jpdCardMoreLess"
                width: parent.width
                height: 24
                Row {
                    anchors.centerIn: parent
                    Text {
                        textFormat: Text.PlainText
                        objectName: "jpdCardMoreLessText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.isExpanded ? L.text("less", "Less") + " " : L.text("more", "More")
                        font.family: "Montserrat"
                        font.pixelSize: 13
                        color: Theme.color(ColorKey.AccentColor)
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.isExpanded ? "keyboard_arrow_up" : "keyboard_arrow_down"
                        font.family: "Material Icons"
                        font.pixelSize: 18
                        color: Theme.color(ColorKey.AccentColor)
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: card.toggleExpansion()
                }
            }
        }
    }
}
