import QtQuick
import QtQuick.Controls
import Orvane

// A row of the fields sheet: in the view's list a drag handle, then the
// field's icon, its name (with "(coming soon)" for a field no card draws yet)
// and a switch at 70 %. The first row's switch is always on, at half opacity.
Item {
    id: fieldRow
    property var row: ({})
    property bool draggable: false
    signal toggled()
    signal dropped(real dy)
    height: 40
    opacity: row.comingSoon ? 0.5 : 1
    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Text {
            id: handle
            objectName: "jpdFieldDragHandle"
            visible: fieldRow.draggable
            anchors.verticalCenter: parent.verticalCenter
            text: "drag_indicator"
            font.family: "Material Icons"
            font.pixelSize: 22
            color: Theme.color(ColorKey.AccentColor)
            opacity: 0.5
            DragHandler {
                id: drag
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                onActiveChanged: if (!active) fieldRow.dropped(translation.y)
            }
        }
        Item { width: 24; height: 24; anchors.verticalCenter: parent.verticalCenter
            JpdFieldIconView { anchors.centerIn: parent; icon: fieldRow.row.icon || ({kind: "none"}) } }
        Text {
            textFormat: Text.PlainText
            width: fieldRow.width - 140
            anchors.verticalCenter: parent.verticalCenter
            text: (fieldRow.row.name || "") + " " + (fieldRow.row.comingSoon ? "(" + L.text("comingSoon", "coming soon") + ")" : "")
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: "Montserrat"
            font.pixelSize: 14
            color: Theme.color(ColorKey.GrayText)
        }
    }
    Switch {
        objectName: "jpdFieldSwitch_" + (fieldRow.row.key || "")
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        scale: 0.7
        checked: fieldRow.row.on === true
        opacity: fieldRow.row.first ? 0.5 : 1
        onToggled: { checked = Qt.binding(() => fieldRow.row.on === true); fieldRow.toggled() }
    }
}
