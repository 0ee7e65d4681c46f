import QtQuick
import Orvane

// One Assets object: its avatar (loaded with the account's credential) and
// "key - name". A tap opens the object's page.
Item {
    TabStop.onActivated: ObjectsListPages.openObject(row.objectJson, row.schemaJson, row.workspaceId)
    id: row
    objectName: "objectWidget_" + objectKey

    property string title
    property string objectKey
    property string avatarUrl
    property string objectJson
    property string schemaJson
    property string workspaceId

    implicitHeight: 38 + 8
    height: implicitHeight

    Row {
        width: parent.width
        height: 38
        spacing: 10
        Image {
            objectName: "objectAvatar"
            width: 30
            height: 30
            anchors.verticalCenter: parent.verticalCenter
            source: row.avatarUrl ? SiteImages.source(row.avatarUrl, { circle: false, cover: true }) : ""
            sourceSize: Qt.size(60, 60)
            asynchronous: true
        }
        Text {
            textFormat: Text.PlainText
            objectName: "objectTitle"
            width: parent.width - 40
            anchors.verticalCenter: parent.verticalCenter
            text: row.title
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: 16
            color: Theme.color(ColorKey.LightGrayText)
        }
    }
    MouseArea {
        objectName: "objectTap"
        anchors.fill: parent
        onClicked: ObjectsListPages.openObject(row.objectJson, row.schemaJson, row.workspaceId)
    }
}
