import QtQuick
import Orvane

// A list of the "no results" picture, `topOffset` below the top, and the
// message when there is one.
AppListView {
    id: root

    property var message
    property real topOffset: 100

    readonly property bool hasMessage: message !== undefined && message !== null

    model: hasMessage ? 2 : 1
    delegate: Loader {
        required property int index
        width: ListView.view.width
        sourceComponent: index === 0 ? pictureEntry : messageEntry
    }

    Component {
        id: pictureEntry
        Item {
            objectName: "pictureEntry"
            height: root.topOffset + image.height
            Image {
                id: image
                anchors.horizontalCenter: parent.horizontalCenter
                y: root.topOffset
                source: PageElements.assetUrl("assets/Icons/no_result.png")
            }
        }
    }
    Component {
        id: messageEntry
        AppBodyText {
            objectName: "messageEntry"
            text: root.message
            fontWeight: 500
            textSize: ScreenUtil.sp(20)
            color: Theme.color(ColorKey.ScreenTitle)
            maxWidth: root.width
            width: root.width
        }
    }
}
