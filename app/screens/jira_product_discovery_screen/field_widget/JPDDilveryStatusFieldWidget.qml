import QtQuick
import Orvane

// The delivery status of an idea: the category of its one ticket, or one
// counter per category (done, in progress, to do).
JpdFieldRow {
    id: view
    objectName: "jpdDeliveryStatusField"
    readonly property var status: cell.status || ({})
    JpdDeliveryLinkIcon {
        visible: view.cell.hasCounts !== true
        white: !!view.controller && view.cell.ideaKey !== "" && view.cell.ideaKey === view.controller.detailsIdeaKey
    }
    Item {
        visible: view.cell.hasCounts === true
        width: Math.min(view.windowWidth, view.windowHeight) > 600 ? view.windowWidth * 0.1 : view.windowWidth * 0.45
        height: 35
        Rectangle {
            visible: view.status.single === true
            anchors.verticalCenter: parent.verticalCenter
            radius: 5
            color: view.status.background || "transparent"
            width: Math.min(parent.width, chipText.implicitWidth + 10)
            height: 22
            Text {
                textFormat: Text.PlainText
                id: chipText
                objectName: "jpdDeliveryStatusChip"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.parent.width - 10)
                elide: Text.ElideRight
                text: view.status.text || ""
                font.weight: 600
                font.pixelSize: 11
                color: view.status.foreground || "black"
            }
        }
        Row {
            visible: view.status.single === false
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            Repeater {
                model: view.status.single === false ? view.status.counters : []
                Rectangle {
                    required property var modelData
                    objectName: "jpdDeliveryCounter"
                    width: Math.max(24, counter.implicitWidth + 16)
                    height: width
                    radius: width / 2
                    color: modelData.color
                    Text {
                        textFormat: Text.PlainText
                        id: counter
                        anchors.centerIn: parent
                        text: String(modelData.count)
                        color: "white"
                        font.pixelSize: 12
                        font.weight: 500
                    }
                }
            }
        }
    }
}
