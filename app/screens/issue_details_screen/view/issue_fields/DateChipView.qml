import QtQuick
import Orvane

// A date as a chip: a calendar icon, the date and a down arrow. A press
// reports where it happened (the copy menu opens there).
Rectangle {
    id: chip

    property string text: ""
    property string textObjectName: ""

    signal pressedAt(real x, real y)

    // A tab stop: Enter and Space open the copy menu at the chip's corner.
    TabStop.onActivated: {
        const p = chip.mapToItem(null, 0, chip.height)
        chip.pressedAt(p.x, p.y)
    }

    readonly property color chipColor: {
        const c = Theme.color(ColorKey.LightGrayText)
        return Qt.rgba(c.r, c.g, c.b, 0.12)
    }

    implicitWidth: dateRow.implicitWidth + 4 + 12
    implicitHeight: 34
    radius: 8
    color: chipColor

    Row {
        id: dateRow
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        SvgPicture {
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M19 4h-1V2h-2v2H8V2H6v2H5a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h14a2 2 0 0 0 2-2V6a2 2 0 0 0-2-2zm0 16H5V10h14v10zm0-12H5V6h14v2z"/></svg>'
            tint: Theme.color(ColorKey.AccentColor)
        }
        Item { width: 16; height: 1 }
        Text {
            objectName: chip.textObjectName
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.LightGrayText)
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.Medium
        }
        Item { width: 8; height: 1 }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "\u25BE"
            color: Theme.color(ColorKey.LightGrayText)
        }
    }
    MouseArea {
        anchors.fill: parent
        onPressed: mouse => {
            const p = mapToItem(null, mouse.x, mouse.y)
            chip.pressedAt(p.x, p.y)
        }
    }
}
