import QtQuick
import Orvane

// The standard card of a toast: 20 pixels of margin left and right, a
// rounded background with a soft shadow, and a list-tile row of the leading
// view (inset 10), the title and the trailing view. Views are Components.
Item {
    id: card
    objectName: "toastCard"

    property Component title
    property Component leading
    property Component trailing
    property color color: "white"
    property var onTap: null
    property real contentPadding: 7
    property real horizontalTitleGap: 16
    property real minLeadingWidth: 40
    property real radius: 15

    readonly property real rowHeight: Math.max(56, leadingBox.height, titleLoader.height, trailingLoader.height)
    implicitHeight: rowHeight + 2 * contentPadding

    // Black at 5 %, spread 7, blur 10, one pixel down: a few fading rings.
    Repeater {
        model: 5
        Rectangle {
            readonly property real grow: 7 + (index + 1) * 2
            x: 20 - grow
            y: 1 - grow
            width: card.width - 40 + 2 * grow
            height: card.height + 2 * grow
            radius: card.radius + grow
            color: Qt.rgba(0, 0, 0, 0.05 / (index + 1.5))
        }
    }

    Rectangle {
        id: surface
        objectName: "toastSurface"
        x: 20
        width: card.width - 40
        height: card.height
        radius: card.radius
        color: card.color

        // keyboard: a toast comes and goes by itself; what it offers is on the page as well
        MouseArea {
            anchors.fill: parent
            enabled: typeof card.onTap === "function"
            onClicked: card.onTap()
        }

        Item {
            id: leadingBox
            visible: card.leading !== null
            x: card.contentPadding
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? Math.max(card.minLeadingWidth, leadingLoader.width + 20) : 0
            height: visible ? leadingLoader.height + 20 : 0
            Loader {
                id: leadingLoader
                x: 10
                y: 10
                sourceComponent: card.leading
            }
        }

        Loader {
            id: titleLoader
            anchors.verticalCenter: parent.verticalCenter
            x: leadingBox.visible ? leadingBox.x + leadingBox.width + card.horizontalTitleGap : card.contentPadding
            width: Math.max(0, surface.width - x - card.contentPadding
                              - (trailingLoader.item ? trailingLoader.width + card.horizontalTitleGap : 0))
            sourceComponent: card.title
        }

        Loader {
            id: trailingLoader
            anchors.right: parent.right
            anchors.rightMargin: card.contentPadding
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: card.trailing
        }
    }
}
