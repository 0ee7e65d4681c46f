import QtQuick
import QtQuick.Controls
import Orvane

// The remote-link form of an issue: the web address, the link's text, a
// summary and a comment. "Add" sends the link (and then the comment, to the
// issue's comments); the page then closes with a toast. When the site refuses
// either, its message shows and what was typed stays.
//
// Open it with AppNavigator.pushPage:
//   qrc:/Orvane/screens/issue_details_screen/view/RemoteLinkScreen.qml { issueKey, projectTypeKey }
Rectangle {
    id: page
    objectName: "remoteLinkScreen"

    property string issueKey
    property string projectTypeKey

    readonly property alias controller: controller

    implicitWidth: 640
    implicitHeight: 660
    color: "white"

    function close() { AppNavigator.popRoute(page) }
    // The navigator asks this before any way out (the back arrow, Escape).
    function holdsChanges() { return controller.holdsChanges() }

    RemoteLinkController {
        id: controller
        issueKey: page.issueKey
        projectTypeKey: page.projectTypeKey
        onAdded: page.close()
    }

    Component.onCompleted: AnalyticsManager.logEvent("remoteLinksPage")

    Item {
        id: bar
        objectName: "remoteLinkAppBar"
        width: parent.width
        height: 56
        SVGButton {
            objectName: "remoteLinkBack"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            svgWidth: 20
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#172b4d" d="M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"/></svg>'
            onTap: () => AppNavigator.requestClose(page)
        }
        Text {
            TabStop.onActivated: controller.add()
            TabStop.enabled: !controller.busy
            objectName: "remoteLinkAdd"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: L.text("add", "Add")
            textFormat: Text.PlainText
            color: controller.busy ? Theme.color(ColorKey.LightGrayText) : Theme.color(ColorKey.AccentColor)
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            MouseArea {
                anchors.fill: parent
                anchors.margins: -8
                enabled: !controller.busy
                cursorShape: Qt.PointingHandCursor
                onClicked: controller.add()
            }
        }
        BusyIndicator {
            objectName: "remoteLinkBusy"
            visible: controller.busy
            running: visible
            anchors.right: parent.right
            anchors.rightMargin: 64
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
        }
    }

    Flickable {
        id: flick
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        clip: true
        contentWidth: width
        contentHeight: form.implicitHeight + 32

        Column {
            id: form
            y: 16
            width: flick.width

            Text {
                objectName: "remoteLinkFailure"
                visible: controller.failureText.length > 0
                width: form.width
                bottomPadding: 12
                text: controller.failureText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.color(ColorKey.RedColor)
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            Text {
                objectName: "remoteLinkUrlLabel"
                text: L.text("url", "URL")
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.GrayText)
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
            }
            Item { width: 1; height: 10 }
            CreateTextInput {
                id: urlInput
                objectName: "remoteLinkUrl"
                width: form.width
                // The first text only: urlValue stays empty until the address is edited.
                bodyText: "https://"
                hintText: L.text("startTypingHere", "")
                maxLines: 1
                padding: 8
                inputMethodHints: Qt.ImhUrlCharactersOnly
                onChanged: (text) => controller.setUrl(text)
                onEmptyValue: (text) => controller.setUrl("")
            }
            Text {
                objectName: "remoteLinkError"
                visible: controller.errorText.length > 0
                width: form.width
                topPadding: 6
                text: controller.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.color(ColorKey.RedColor)
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            Item { width: 1; height: 20 }
            Text {
                objectName: "remoteLinkTextLabel"
                text: L.text("url", "URL") + " " + L.text("text", "Text")
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.GrayText)
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
            }
            Item { width: 1; height: 10 }
            CreateTextInput {
                objectName: "remoteLinkText"
                width: form.width
                hintText: L.text("startTypingHere", "")
                padding: 8
                onChanged: (text) => controller.setUrlText(text)
                onEmptyValue: (text) => controller.setUrlText("")
            }
            Item { width: 1; height: 20 }
            Text {
                objectName: "remoteLinkSummaryLabel"
                text: L.text("summary", "Summary")
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.GrayText)
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
            }
            Item { width: 1; height: 10 }
            CreateTextInput {
                objectName: "remoteLinkSummary"
                width: form.width
                hintText: L.text("startTypingHere", "")
                padding: 8
                onChanged: (text) => controller.setSummary(text)
                onEmptyValue: (text) => controller.setSummary("")
            }
            Item { width: 1; height: 20 }
            MarkdownBaseWidget {
                objectName: "remoteLinkComment"
                width: form.width
                model: controller.commentField
                index: 0
                projectType: page.projectTypeKey
                issueKey: page.issueKey
            }
        }
    }

    // A link still waiting after 3 s: the form stays as it is, and Cancel
    // stops the wait (the site is then asked whether it holds the link).
    WriteWaitNotice {
        namePrefix: "remoteLink"
        waiting: controller.waiting
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        onCancelled: controller.stopWaiting()
    }
}
