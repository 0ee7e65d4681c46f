import QtQuick
import QtQuick.Layouts
import Orvane

// A pasted picture sent in full whose answer has not come after 3 s: the
// text stays, and Cancel stops the wait, not the upload (the site is then
// asked whether it holds the picture). A row of the toolbar's page, as tall
// as the notice while it shows.
Item {
    // The page's controller: its `waiting` and `stopWaiting()`.
    required property var controller

    Layout.fillWidth: true
    Layout.preferredHeight: pictureWait.visible ? pictureWait.height + 8 : 0

    WriteWaitNotice {
        id: pictureWait
        namePrefix: "pastedPicture"
        waiting: controller.waiting
        anchors.horizontalCenter: parent.horizontalCenter
        y: 4
        onCancelled: controller.stopWaiting()
    }
}
