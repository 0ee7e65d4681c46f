import QtQuick
import Orvane

// The tick box of the multi-choice sheet's rows: filled with a white tick
// when ticked, an empty outline when not.
Rectangle {
    id: box
    property bool ticked: false
    property real side: 20

    width: side
    height: side
    radius: 3
    color: ticked ? Theme.color(ColorKey.AccentColor) : "transparent"
    border.width: ticked ? 0 : 2
    border.color: Theme.color(ColorKey.ActionsGray)

    // The tick: a short and a long stroke.
    Item {
        anchors.fill: parent
        visible: box.ticked
        Rectangle {
            x: box.side * 0.18; y: box.side * 0.50
            width: box.side * 0.34; height: 2.5; radius: 1
            color: "white"
            rotation: 45
            transformOrigin: Item.Left
        }
        Rectangle {
            x: box.side * 0.40; y: box.side * 0.74
            width: box.side * 0.52; height: 2.5; radius: 1
            color: "white"
            rotation: -50
            transformOrigin: Item.Left
        }
    }
}
