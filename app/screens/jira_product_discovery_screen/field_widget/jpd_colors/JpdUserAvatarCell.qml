import QtQuick
import Orvane

// The avatar of a people row (the silhouette for the unassigned row or when
// the picture does not load), with 10 of space on its trailing side.
Item {
    id: cell
    objectName: "jpdUserAvatarCell"
    property var bloc: null
    property string fieldKey
    property int index: 0
    readonly property var value: JpdOptionCells.userAvatar(bloc, fieldKey, index)
    visible: value.visible === true
    implicitWidth: visible ? 30 : 0
    implicitHeight: visible ? 20 : 0
    Item {
        x: AppBlocValues.isRightToLeft ? 10 : 0
        width: 20
        height: 20
        Image {
            id: avatar
            objectName: "jpdUserAvatarImage"
            anchors.fill: parent
            visible: !cell.value.silhouette
            source: !cell.value.silhouette && cell.value.avatarUrl ? SiteImages.source(cell.value.avatarUrl, {circle: true}) : ""
            sourceSize: Qt.size(40, 40)
        }
        JpdPersonPicture {
            objectName: "jpdUserAvatarSilhouette"
            anchors.fill: parent
            visible: cell.value.silhouette === true || avatar.status === Image.Error
        }
    }
}
