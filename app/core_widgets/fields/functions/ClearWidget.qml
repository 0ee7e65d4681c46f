import QtQuick
import Orvane

// The close (×) button that clears a search text or a field: an icon button
// in the theme's ActionsGray; pressing it calls `clearAction`.
CustomIconButton {
    id: root
    objectName: "clearWidget"

    property var clearAction: null

    size: 16

    Item {
        anchors.fill: parent
        Repeater {
            model: [45, -45]
            Rectangle {
                required property int modelData
                anchors.centerIn: parent
                width: parent.width * 0.8
                height: 2
                radius: 1
                rotation: modelData
                color: Theme.color(ColorKey.ActionsGray)
            }
        }
    }

    onTapDown: if (typeof root.clearAction === "function") root.clearAction()
}
