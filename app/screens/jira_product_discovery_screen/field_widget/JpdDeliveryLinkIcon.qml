import QtQuick
import Orvane

// The chain link shown for an idea without delivery data.
Item {
    property bool white: false
    width: 17
    height: 35
    Text {
        anchors.centerIn: parent
        text: "link"
        font.family: "Material Icons"
        font.pixelSize: 17
        color: parent.white ? "white" : "#4c6166"
    }
}
