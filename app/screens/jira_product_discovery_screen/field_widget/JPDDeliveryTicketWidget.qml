import QtQuick
import Orvane

// One delivery ticket: its type icon and key, its summary and status chip.
Item {
    id: view
    objectName: "jpdDeliveryTicketWidget"
    property var row: ({})
    height: 36
    Row {
        id: lead
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        Image {
            width: 16; height: 16
            anchors.verticalCenter: parent.verticalCenter
            source: view.row.iconUrl ? SiteImages.source(view.row.iconUrl, {updateUrl: false}) : ""
        }
        JpdText { objectName: "jpdDeliveryTicketKey"; textFormat: Text.PlainText; text: view.row.key || "" }
    }
    JpdText {
        objectName: "jpdDeliveryTicketSummary"
        anchors.left: lead.right
        anchors.leftMargin: 50
        anchors.right: chip.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: view.row.summary || ""
    }
    Rectangle {
        id: chip
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        radius: 5
        color: view.row.background || "transparent"
        width: status.implicitWidth + 10
        height: 22
        Text {
            textFormat: Text.PlainText
            id: status
            objectName: "jpdDeliveryTicketStatus"
            anchors.centerIn: parent
            text: view.row.statusText || ""
            font.weight: 600
            font.pixelSize: 11
            color: view.row.foreground || "black"
        }
    }
}
