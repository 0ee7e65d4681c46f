import QtQuick
import Orvane

// The person: a round avatar (a warning picture when it does not load) and
// the display name; without one the silhouette and "Unassigned". Taps edit.
JpdFieldRow {
    id: row
    objectName: "jpdUserField"
    labelTaps: true
    onLabelTapped: editTap()
    readonly property bool unassigned: cell.unassigned === true

    Item {
        TabStop.onActivated: row.editTap()
        width: person.width
        height: 35
        Row {
            id: person
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            JpdPersonPicture {
                objectName: "jpdUserSilhouette"
                visible: row.unassigned
                anchors.verticalCenter: parent.verticalCenter
            }
            Item {
                visible: !row.unassigned
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                Image {
                    id: avatar
                    objectName: "jpdUserAvatar"
                    anchors.fill: parent
                    source: row.cell.avatarUrl ? SiteImages.source(row.cell.avatarUrl, {circle: true}) : ""
                    sourceSize: Qt.size(40, 40)
                    asynchronous: true
                }
                JpdWarningPicture {
                    objectName: "jpdUserWarning"
                    anchors.fill: parent
                    visible: avatar.status !== Image.Ready
                }
            }
            JpdText {
                objectName: "jpdUserName"
                anchors.verticalCenter: parent.verticalCenter
                text: row.unassigned ? L.text("Unassigned", "Unassigned") : (row.cell.displayName || "")
                width: row.grouped && JPDTheme.isWideForm(row.windowWidth, row.windowHeight) ? 120 : implicitWidth
            }
        }
        MouseArea { anchors.fill: parent; onClicked: row.editTap() }
    }
}
