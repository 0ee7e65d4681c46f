import QtQuick

// Holds its child within 640 by 400 logical pixels.
Item {
    id: root
    default property alias content: holder.data
    property real maxWidth: 640
    property real maxHeight: 400
    readonly property Item child: holder.children.length > 0 ? holder.children[0] : null

    implicitWidth: Math.min(maxWidth, child ? child.implicitWidth : 0)
    implicitHeight: Math.min(maxHeight, child ? child.implicitHeight : 0)
    Item {
        id: holder
        anchors.fill: parent
    }
}
