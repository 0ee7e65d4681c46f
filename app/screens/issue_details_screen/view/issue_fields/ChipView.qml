import QtQuick
import Orvane

// A section chip: `labelWidget` as its label, else `title` in the accent
// colour, on the chip grey. `opens` makes it take taps.
Rectangle {
    TabStop.onActivated: chip.tapped()
    TabStop.enabled: chip.opens
    id: chip

    property string title: ""
    property Component labelWidget: null
    property bool opens: false
    // The longest the chip may grow.
    property real maxWidth: 100000
    readonly property alias label: labelLoader.item

    signal tapped()

    readonly property color chipColor: {
        const c = Theme.color(ColorKey.LightGrayText)
        return Qt.rgba(c.r, c.g, c.b, 0.12)
    }

    implicitWidth: Math.min(labelLoader.implicitWidth + 24, maxWidth)
    implicitHeight: Math.max(32, labelLoader.implicitHeight + 12)
    radius: 8
    color: chipColor

    Component {
        id: titleLabel
        Text {
            objectName: chip.objectName.length ? chip.objectName + "_title" : ""
            width: Math.min(implicitWidth, chip.maxWidth - 24)
            elide: Text.ElideRight
            text: chip.title
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.AccentColor)
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }
    Loader {
        id: labelLoader
        anchors.centerIn: parent
        sourceComponent: chip.labelWidget ? chip.labelWidget : titleLabel
    }
    MouseArea {
        anchors.fill: parent
        enabled: chip.opens
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: chip.tapped()
    }
}
