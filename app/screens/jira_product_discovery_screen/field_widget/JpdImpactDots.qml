import QtQuick
import Orvane

// Five impact dots: the first `filled` are accent circles 10 across (5 apart),
// the rest small grey dots.
Row {
    id: dots
    property int filled: 0
    spacing: 5
    Repeater {
        model: 5
        Item {
            required property int index
            readonly property bool on: index < dots.filled
            width: 10
            height: 10
            Rectangle {
                anchors.centerIn: parent
                width: parent.on ? 10 : 3.13
                height: width
                radius: width / 2
                color: parent.on ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.LightGrayText)
            }
        }
    }
}
