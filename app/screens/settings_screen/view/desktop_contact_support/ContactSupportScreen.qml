import QtQuick
import QtQuick.Controls
import Orvane

// Walks the user through writing to support, 640 by 500 in its dialog: find
// the log file, compose the prepared mail, attach the file. A vertical
// stepper whose current step shows its two buttons.
Rectangle {
    id: screen
    objectName: "contactSupportScreen"
    implicitWidth: 640
    implicitHeight: 500
    color: "white"

    property alias isLogin: controller.isLogin
    property alias appName: controller.appName
    property alias logFolder: controller.logFolder
    property alias mailBody: controller.mailBody
    readonly property alias controller: controller

    readonly property color accent: Theme.color(ColorKey.AccentColor)

    ContactSupportController {
        id: controller
        onCloseRequested: AppNavigator.popRoute(screen)
    }

    Item {
        id: appBar
        width: parent.width
        height: 56

        ToolButton {
            id: close
            objectName: "contactSupportClose"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 48
            contentItem: Item { CloseCrossIcon { anchors.centerIn: parent; size: 24; color: Theme.color(ColorKey.PrimaryText) } }
            onClicked: AppNavigator.popRoute(screen)
        }
        Text {
            objectName: "contactSupportTitle"
            anchors.left: close.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: L.text("contactSupport", "Contact Support")
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: 500
            color: Theme.color(ColorKey.PrimaryText)
        }
    }

    Column {
        id: stepper
        anchors.top: appBar.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24
        anchors.rightMargin: 24

        Repeater {
            model: [
                { title: L.text("attachLogFile", "Attach Log File"), icon: "attach", next: L.text("locateLogFile", "Locate Log File"), back: L.text("cancel", "Cancel") },
                { title: L.text("composeAnEmail", "Compose an Email"), icon: "mail", next: L.text("composeEmail", "Compose Email"), back: L.text("back", "Back") },
                { title: L.text("done", "Done"), icon: "done", next: L.text("done", "Done"), back: L.text("back", "Back") }
            ]

            delegate: Item {
                id: step
                required property var modelData
                required property int index
                readonly property bool isCurrent: controller.currentStep === index
                readonly property bool complete: index === 0 ? controller.currentStep === 2
                                               : index === 1 ? controller.currentStep >= 1 : false
                readonly property bool active: index === 0 || controller.currentStep >= index
                width: stepper.width
                height: header.height + (isCurrent ? body.height : 0) + (index < 2 ? 24 : 0)

                // The connector to the next step.
                Rectangle {
                    visible: step.index < 2
                    x: 13
                    y: header.height - 4
                    width: 1
                    height: step.height - header.height + 8
                    color: screen.accent
                }

                Item {
                    TabStop.onActivated: controller.tapStep(step.index)
                    id: header
                    objectName: "contactSupportStep" + step.index
                    width: parent.width
                    height: 40

                    Rectangle {
                        id: circle
                        width: 27
                        height: 27
                        radius: 13.5
                        anchors.verticalCenter: parent.verticalCenter
                        color: step.active ? screen.accent : Qt.rgba(0, 0, 0, 0.38)
                        Text {
                            anchors.centerIn: parent
                            visible: step.complete
                            text: "\u2713"
                            color: "white"
                            font.pixelSize: 15
                            font.bold: true
                        }
                        StepIcon {
                            anchors.centerIn: parent
                            visible: !step.complete
                            kind: step.modelData.icon
                            size: 15
                            color: "white"
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "contactSupportStepTitle" + step.index
                        anchors.left: circle.right
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: step.modelData.title
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: step.isCurrent ? 600 : 400
                        color: step.active ? Theme.color(ColorKey.PrimaryText) : Qt.rgba(0, 0, 0, 0.38)
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: controller.tapStep(step.index)
                    }
                }

                Column {
                    id: body
                    visible: step.isCurrent
                    anchors.top: header.bottom
                    x: 39
                    width: parent.width - 39
                    spacing: 12
                    topPadding: 4

                    Text {
                        visible: step.index === 0
                        width: parent.width
                        wrapMode: Text.Wrap
                        // rich text: our own emphasis; the file name is escaped
                        textFormat: Text.StyledText
                        text: L.text("attachTheLogFileNamed", "Attach the log file named") + " <b><u>"
                              + screen.escaped(controller.logFileName) + "</u></b> "
                              + L.text("toTheEmail", "to the email.")
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: Theme.color(ColorKey.PrimaryText)
                    }
                    Item { visible: step.index === 0; width: 1; height: 8 }
                    Row {
                        spacing: 5
                        Button {
                            id: next
                            objectName: "contactSupportContinue" + step.index
                            text: step.modelData.next
                            leftPadding: 16
                            rightPadding: 16
                            background: Rectangle {
                                implicitHeight: 36
                                radius: 4
                                color: next.down ? Qt.darker(screen.accent, 1.2) : screen.accent
                            }
                            contentItem: Text {
                                textFormat: Text.PlainText
                                text: next.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.weight: 500
                                color: "white"
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                            onClicked: controller.continueStep()
                        }
                        Button {
                            objectName: "contactSupportCancel" + step.index
                            text: step.modelData.back
                            contentItem: ControlText {}
                            flat: true
                            onClicked: controller.cancelStep()
                        }
                    }
                }
            }
        }
    }

    // The file name is shown as text, never as markup.
    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }
}
