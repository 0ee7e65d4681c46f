import QtQuick
import Orvane

// One SLA cycle: a box in the state's colours with the remaining time and the
// state's icon, beside the SLA's name and its goal.
Item {
    id: slaRow
    objectName: "slaRow"

    // A row of SlasPresenter.rows: name, time, goal, icon and the colours.
    property var row: ({})

    readonly property var iconPaths: ({
        pause: "M6 19h4V5H6v14zm8-14v14h4V5h-4z",
        clock: "M11.99 2C6.47 2 2 6.48 2 12s4.47 10 9.99 10C17.52 22 22 17.52 22 12S17.52 2 11.99 2zM12 20c-4.42 0-8-3.58-8-8s3.58-8 8-8 8 3.58 8 8-3.58 8-8 8zm.5-13H11v6l5.25 3.15.75-1.23-4.5-2.67z",
        cross: "M19 6.41 17.59 5 12 10.59 6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 12 13.41 17.59 19 19 17.59 13.41 12z",
        check: "M9 16.17 4.83 12l-1.42 1.41L9 19 21 7l-1.41-1.41z"
    })

    implicitHeight: Math.max(box.height, texts.implicitHeight) + 8

    Rectangle {
        id: box
        objectName: "slaBox"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(150, slaRow.width * 0.4)
        height: 36
        radius: 6
        color: slaRow.row.outerBox || "white"
        border.color: "#DFE1E6"
        border.width: 1
        Rectangle {
            objectName: "slaInnerBox"
            anchors.fill: parent
            anchors.margins: 3
            radius: 4
            color: slaRow.row.innerBox || "white"
            Text {
                objectName: "slaTime"
                anchors.left: parent.left
                anchors.leftMargin: 6
                anchors.right: icon.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                text: slaRow.row.time || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: slaRow.row.timeColour || "black"
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Image {
                id: icon
                objectName: "slaIcon_" + (slaRow.row.icon || "")
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                sourceSize: Qt.size(18, 18)
                source: "data:image/svg+xml;utf8," + encodeURIComponent(
                            '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="'
                            + String(slaRow.row.iconColour || "black") + '" d="'
                            + (slaRow.iconPaths[slaRow.row.icon] || "") + '"/></svg>')
            }
        }
    }

    Column {
        id: texts
        anchors.left: box.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "slaName"
            width: parent.width
            text: slaRow.row.name || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.color(ColorKey.LightGrayText)
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        Text {
            objectName: "slaGoal"
            width: parent.width
            text: slaRow.row.goal || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.color(ColorKey.GrayText)
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }
}
