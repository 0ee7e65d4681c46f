import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// One page, two modes. Without `file` it shows the QR code of `link` with the
// application icon in its middle, a caption naming `title`, and shares the
// code as a PNG picture. With `file` (a screenshot) it shows the picture,
// lets the user edit it and starts the support mail.
Rectangle {
    id: page
    objectName: "shakeScreen"
    color: Theme.color(ColorKey.Background)

    property string link
    property string title
    property string file

    readonly property bool feedbackMode: file.length > 0
    readonly property color accent: Theme.color(ColorKey.AccentColor)
    // The path written by the last share (tests read it).
    property string sharedFile

    readonly property string editSvg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04c.39-.39.39-1.02 0-1.41l-2.34-2.34c-.39-.39-1.02-.39-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z"/></svg>'
    readonly property string mailSvg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M20 4H4c-1.1 0-1.99.9-1.99 2L2 18c0 1.1.9 2 2 2h16c1.1 0 2-.9 2-2V6c0-1.1-.9-2-2-2zm0 4l-8 5-8-5V6l8 5 8-5v2z"/></svg>'
    readonly property string shareSvg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M18 16.08c-.76 0-1.44.3-1.96.77L8.91 12.7c.05-.23.09-.46.09-.7s-.04-.47-.09-.7l7.05-4.11c.54.5 1.25.81 2.04.81 1.66 0 3-1.34 3-3s-1.34-3-3-3-3 1.34-3 3c0 .24.04.47.09.7L8.04 9.81C7.5 9.31 6.79 9 6 9c-1.66 0-3 1.34-3 3s1.34 3 3 3c.79 0 1.5-.31 2.04-.81l7.12 4.16c-.05.21-.08.43-.08.65 0 1.61 1.31 2.92 2.92 2.92 1.61 0 2.92-1.31 2.92-2.92s-1.31-2.92-2.92-2.92z"/></svg>'

    function escaped(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }
    function captionLead() {
        return AppBlocValues.isRightToLeft ? "مسح رمز الاستجابة السريعة لعرض "
                                           : L.text("scanQRCodeToView", "Scan QR Code to view ")
    }
    function close() {
        if (controller.releaseFile(page.file))
            AppNavigator.pop()
    }
    function share() { page.sharedFile = controller.shareCode(page.link, page.accent) }
    function edit() {
        controller.editScreenshot(page.file).then(function (path) {
            if (path && path.length > 0)
                page.file = path
        })
    }

    ShakeScreenController { id: controller }

    // App bar: the back arrow and the title.
    Item {
        id: appBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56

        CustomIconButton {
            id: back
            objectName: "shakeScreenBack"
            size: 28
            anchors { left: parent.left; leftMargin: 8; top: parent.top; topMargin: 20 }
            onTapDown: page.close()
            SvgPicture {
                anchors.fill: parent
                rotation: AppBlocValues.isRightToLeft ? 180 : 0
                tint: Theme.color(ColorKey.PrimaryText)
                svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"/></svg>'
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "shakeScreenTitle"
            anchors { left: back.right; leftMargin: 12; right: parent.right; rightMargin: 16; verticalCenter: back.verticalCenter }
            text: page.feedbackMode ? L.text("sendFeedback", "Send Feedback") : L.text("qrCode", "QR Code")
            color: Theme.color(ColorKey.ScreenTitle)
            font.pixelSize: 20
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
    }

    // Share mode: the code with its caption, then the share button, spread over the free height.
    ColumnLayout {
        visible: !page.feedbackMode
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom; topMargin: 20 }
        spacing: 0

        Item { Layout.fillHeight: true }
        // The capture: the 280 code with 40 of margin and no background.
        Item {
            objectName: "qrCapture"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 360
            implicitHeight: 360
            QrCodeView {
                id: code
                objectName: "qrCodeView"
                anchors.centerIn: parent
                width: 280
                height: 280
                text: page.link
                color: page.accent
            }
            Text {
                objectName: "qrCodeTooLong"
                visible: !code.encoded
                anchors.fill: code
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
                color: Theme.color(ColorKey.GrayText)
                text: L.text("qrCodeTextTooLong", "This text is too long for a QR code.")
            }
        }
        Text {
            objectName: "qrCaption"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            // rich text: our own emphasis; the caption and title are escaped
            textFormat: Text.StyledText
            color: Theme.color(ColorKey.PrimaryText)
            font.pixelSize: 16
            text: page.escaped(page.captionLead()) + "<b>" + page.escaped(page.title) + "</b>"
        }
        Item { Layout.fillHeight: true }
        Rectangle {
            TabStop.onActivated: page.share()
            TabStop.enabled: code.encoded
            objectName: "shareQrCodeButton"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: Math.max(200, Math.min(300, page.width * 0.45))
            implicitHeight: 44
            radius: 8
            color: Theme.color(ColorKey.SelectedChip)
            opacity: code.encoded ? 1 : 0.5
            Row {
                anchors.centerIn: parent
                spacing: 8
                SvgPicture { width: 20; height: 20; anchors.verticalCenter: parent.verticalCenter; svg: page.shareSvg; tint: page.accent }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: L.text("shareQrCode", "share Qr Code ")
                    color: page.accent
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
            }
            TapHandler { enabled: code.encoded; onTapped: page.share() }
        }
        Item { Layout.fillHeight: true }
    }

    // Feedback mode: the screenshot, then the edit and send buttons.
    ColumnLayout {
        visible: page.feedbackMode
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom; bottomMargin: 16 }
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 10
            Rectangle {
                id: frame
                readonly property real maxWidth: page.width > page.height ? page.width * 0.7 : parent.width - 20
                width: Math.min(parent.width - 20, maxWidth)
                height: parent.height - 20
                anchors.horizontalCenter: parent.horizontalCenter
                y: 10
                radius: 10
                color: "transparent"
                clip: true
                Image {
                    objectName: "shakeScreenshot"
                    // Between top-centre and centre of the box.
                    readonly property real towardsCentre: 0.1
                    readonly property real fittedHeight: sourceSize.width > 0
                        ? Math.min(parent.height, parent.width * sourceSize.height / sourceSize.width) : parent.height
                    width: parent.width
                    height: fittedHeight
                    y: (parent.height - fittedHeight) / 2 * towardsCentre
                    fillMode: Image.PreserveAspectFit
                    cache: false
                    asynchronous: false
                    source: page.feedbackMode ? (page.file.startsWith("file:") ? page.file : "file://" + page.file) : ""
                }
            }
        }
        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: page.width * 0.03
            Repeater {
                model: [
                    { name: "editScreenshotButton", key: "editScreenshot", fallback: "Edit screenshot", icon: page.editSvg },
                    { name: "sendFeedbackButton", key: "sendFeedback", fallback: "Send Feedback", icon: page.mailSvg }
                ]
                delegate: Rectangle {
                    TabStop.onActivated: modelData.name === "editScreenshotButton" ? page.edit()
                                                                                : CommonFunctions.contactSupportFunctionality(false)
                    required property var modelData
                    objectName: modelData.name
                    width: page.width * 0.4
                    height: 44
                    radius: 8
                    color: Theme.color(ColorKey.SelectedChip)
                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        SvgPicture { width: 20; height: 20; anchors.verticalCenter: parent.verticalCenter; svg: modelData.icon; tint: page.accent }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: L.text(modelData.key, modelData.fallback)
                            color: page.accent
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                        }
                    }
                    TapHandler {
                        onTapped: modelData.name === "editScreenshotButton" ? page.edit()
                                                                             : CommonFunctions.contactSupportFunctionality(false)
                    }
                }
            }
        }
    }
}
