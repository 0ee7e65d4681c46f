import QtQuick
import Orvane

// The idea type's icon, 19 by 19 with corners of 4; only in the idea details.
Item {
    id: view
    objectName: "jpdIssueTypeField"
    property var cell: ({})
    property var controller: null
    visible: cell.shown === true
    implicitWidth: visible ? 19 : 0
    implicitHeight: visible ? 35 : 0
    width: implicitWidth
    height: implicitHeight
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 19
        height: 19
        radius: 4
        clip: true
        color: "transparent"
        Image {
            objectName: "jpdIssueTypeIcon"
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            source: view.cell.iconUrl ? SiteImages.source(view.cell.iconUrl, {circle: false, cover: true, updateUrl: false}) : ""
            sourceSize: Qt.size(38, 38)
        }
    }
}
