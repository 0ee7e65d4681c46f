import QtQuick
import Orvane

// A chip of an option, label or status: 30 high, corners of 5, the text in
// weight 600, as wide as its content up to `maxWidth`, with 5 of space on its
// end side.
Item {
    id: chip
    objectName: "jpdOptionChip"
    property string text
    property var background: undefined
    property var foreground: undefined
    property real maxWidth: 1e9
    property real minWidth: 0
    property bool singleLine: true
    signal tapped()

    readonly property bool hasBackground: background !== undefined && background !== null
    implicitWidth: box.width + 5
    implicitHeight: 30

    Rectangle {
        TabStop.onActivated: chip.tapped()
        id: box
        objectName: "jpdOptionChipBox"
        x: AppBlocValues.isRightToLeft ? 5 : 0
        width: Math.max(chip.minWidth, Math.min(chip.maxWidth, label.implicitWidth + 16))
        height: 30
        anchors.verticalCenter: parent.verticalCenter
        radius: 5
        color: chip.hasBackground ? chip.background : Theme.color(ColorKey.UnselectedChip)
        Text {
            textFormat: Text.PlainText
            id: label
            objectName: "jpdOptionChipText"
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            text: chip.text
            font.family: "Montserrat"
            font.pixelSize: 13
            font.weight: 600
            color: chip.foreground !== undefined && chip.foreground !== null ? chip.foreground : Theme.color(ColorKey.GrayText)
            elide: Text.ElideRight
            maximumLineCount: chip.singleLine ? 1 : 2
            wrapMode: chip.singleLine ? Text.NoWrap : Text.Wrap
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
        }
        MouseArea {
            anchors.fill: parent
            onClicked: chip.tapped()
        }
    }
}
