import QtQuick
import Orvane

// A round picture of radius 16; an empty circle when there is none.
Rectangle {
    property string url
    width: 32
    height: 32
    radius: 16
    color: "#EEEEEE"
    Image {
        anchors.fill: parent
        source: parent.url ? SiteImages.source(parent.url, {circle: true, updateUrl: false}) : ""
        sourceSize: Qt.size(64, 64)
    }
}
