import QtQuick
import Orvane

// A status drop zone of a column while a card is dragged: named by the
// transition that leads there (the status id when it has no name). It takes
// any dragged card; a drop asks the board to move the issue to the status.
DropArea {
    id: zone
    objectName: "statusZone_" + statusId

    property string statusId
    property string name
    property var bloc: null

    keys: ["boardCard"]
    onEntered: (drag) => drag.accept()
    onDropped: (drop) => {
        const payload = drop.source && drop.source.dragData ? drop.source.dragData : null
        if (!payload || !zone.bloc) {
            drop.accepted = false
            return
        }
        zone.bloc.dropOnStatus(zone.statusId, String(payload.issueId))
        drop.accept(Qt.MoveAction)
    }

    Rectangle {
        objectName: "statusZoneBox"
        anchors.fill: parent
        anchors.margins: 4
        border.width: 1
        border.color: zone.containsDrag ? "#43A047" : "#1E88E5"
        color: zone.containsDrag ? "#3366BB6A" : "#3364B5F6"
        radius: 4
        Text {
            textFormat: Text.PlainText
            objectName: "statusZoneLabel"
            anchors.centerIn: parent
            width: parent.width - 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: zone.name.length > 0 ? zone.name : zone.statusId
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: "black"
        }
    }
}
