import QtQuick
import Orvane

// One cell of the wide table: a field view inside a light grey border.
Rectangle {
    id: cellBox
    property var cell: ({})
    property var controller: null
    property real columnWidth: -1
    property real rowHeight: -1
    readonly property real contentWidth: view.item ? view.item.width : 0
    readonly property real naturalHeight: Math.max(43, (view.item ? view.item.height : 0) + 8)
    width: columnWidth > 0 ? columnWidth : contentWidth + 16
    height: rowHeight > 0 ? rowHeight : naturalHeight
    color: "white"
    border.color: "#E0E0E0"
    border.width: 0.5
    clip: true
    JPDFieldWidget {
        id: view
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        cell: cellBox.cell
        controller: cellBox.controller
    }
}
