import QtQuick
import Orvane

// One related issue in the links, parent and subtasks sections: type icon,
// summary, and a line with the key at the left and the priority icon, the
// status chip and (links only) the delete icon at the right.
Rectangle {
    TabStop.onActivated: rowBox.open()
    id: rowBox
    objectName: "linkedIssueRow_" + (row ? row.key : "")

    property var row: ({})
    property bool showDelete: false
    property bool chipActive: true
    signal open()
    signal statusTapped()
    signal deleteTapped()

    radius: 5
    color: Theme.color(ColorKey.SubtaskBg)
    implicitHeight: content.implicitHeight + 16

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: rowBox.open()
    }

    Image {
        id: typeIcon
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        sourceSize: Qt.size(20, 20)
        source: rowBox.row.typeIconUrl ? SiteImages.source(rowBox.row.typeIconUrl, { circle: false }) : ""
    }

    Column {
        id: content
        anchors.left: typeIcon.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 8
        spacing: 6

        Text {
            objectName: "linkedIssueSummary"
            width: parent.width
            text: rowBox.row.summary || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Theme.color(ColorKey.GrayText)
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.Medium
        }
        Item {
            width: parent.width
            height: Math.max(keyText.implicitHeight, trailing.height)
            Text {
                id: keyText
                objectName: "linkedIssueKey"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: rowBox.row.key || ""
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.LightGrayText)
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            Row {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: source !== ""
                    width: 15
                    height: 15
                    sourceSize: Qt.size(15, 15)
                    source: rowBox.row.priorityIconUrl ? SiteImages.source(rowBox.row.priorityIconUrl, { circle: true }) : ""
                }
                Rectangle {
                    TabStop.onActivated: rowBox.statusTapped()
                    TabStop.enabled: rowBox.chipActive
                    objectName: "statusChip"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(chipText.implicitWidth + 12, 160)
                    height: chipText.implicitHeight + 6
                    radius: 4
                    color: rowBox.row.statusBackground || "#dfe1e6"
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, 148)
                        text: (rowBox.row.statusName || "").toUpperCase()
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: rowBox.row.statusForeground || "#42526e"
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: rowBox.chipActive
                        cursorShape: rowBox.chipActive ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: rowBox.statusTapped()
                    }
                }
                SVGButton {
                    objectName: "deleteLinkButton"
                    visible: rowBox.showDelete
                    anchors.verticalCenter: parent.verticalCenter
                    svgWidth: 20
                    svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#42526e" d="M6 19a2 2 0 0 0 2 2h8a2 2 0 0 0 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z"/></svg>'
                    onTap: () => rowBox.deleteTapped()
                }
            }
        }
    }
}
