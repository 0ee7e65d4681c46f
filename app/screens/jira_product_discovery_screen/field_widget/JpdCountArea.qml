import QtQuick
import Orvane

// An icon and a count, in the accent colour when the count is positive and
// grey otherwise; 35 high, taking taps over its whole surface.
Item {
    TabStop.onActivated: area.tapped()
    id: area
    property string icon
    property int count: 0
    readonly property bool positive: count > 0
    signal tapped()
    width: row.implicitWidth
    height: 35
    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: area.icon
            font.family: "Material Icons"
            font.pixelSize: 16
            color: area.positive ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.GrayText)
        }
        JpdText {
            objectName: "jpdCountText"
            anchors.verticalCenter: parent.verticalCenter
            text: String(area.count)
            color: area.positive ? Theme.color(ColorKey.AccentColor) : JPDTheme.jpdFieldsValuesStyle.color
        }
    }
    MouseArea { anchors.fill: parent; onClicked: area.tapped() }
}
