import QtQuick
import QtQuick.Controls
import Orvane

// A failed issue call: Jira's message and a retry.
Item {
    id: errorView
    objectName: "detailsError"

    property string message
    property var onRetry: null

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 420)
        spacing: 16

        Text {
            objectName: "detailsErrorMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: errorView.message.length > 0 ? errorView.message
                                                : L.text("issueCouldNotBeLoaded", "The issue could not be loaded.")
            color: Theme.color(ColorKey.GrayText)
            font.family: Theme.fontFamily
            font.pixelSize: 16
        }
        Button {
            objectName: "detailsRetryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: L.text("retry", "Retry")
            onClicked: if (typeof errorView.onRetry === "function") errorView.onRetry()
        }
    }
}
