import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Orvane

// The blocking indicator shown while a request runs: a barrier of black at
// 12 % that taps do not pass, and a round progress mark in the primary
// colour. Whoever showed it pops the navigator when the work ends. Shown as
// cancellable, a wait that lasts 3 s says so and offers Cancel, which closes
// it with "cancel".
Item {
    id: frame
    objectName: "loadingIndicator"
    anchors.fill: parent
    // Escape leaves it to whoever showed it.
    readonly property bool blocksEscape: true
    property bool cancellable: false

    Timer {
        id: waitTimer
        property bool fired: false
        interval: 3000
        running: frame.cancellable
        onTriggered: fired = true
    }

    Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.12) }
    MouseArea { anchors.fill: parent; hoverEnabled: true }

    Item {
        x: ScreenUtil.w(150)
        width: Math.max(0, parent.width - 2 * ScreenUtil.w(150))
        height: parent.height

        Item {
            objectName: "loadingIndicatorBox"
            anchors.centerIn: parent
            width: ScreenUtil.w(40)
            height: ScreenUtil.w(40)

            Shape {
                id: arc
                anchors.fill: parent
                readonly property real line: Math.max(2, width / 10)
                ShapePath {
                    strokeColor: Theme.color(ColorKey.PrimaryColor)
                    strokeWidth: arc.line
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc {
                        centerX: arc.width / 2
                        centerY: arc.height / 2
                        radiusX: arc.width / 2 - arc.line
                        radiusY: arc.height / 2 - arc.line
                        startAngle: 0
                        sweepAngle: 270
                    }
                }
                RotationAnimator on rotation {
                    from: 0; to: 360; duration: 1000
                    loops: Animation.Infinite
                    running: arc.visible
                }
            }
        }
    }

    Rectangle {
        objectName: "loadingWaiting"
        visible: waitTimer.fired
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: waitRow.implicitWidth + 32
        height: waitRow.implicitHeight + 16
        radius: 8
        color: "white"
        border.color: "#dfe1e6"
        Row {
            id: waitRow
            anchors.centerIn: parent
            spacing: 16
            Text {
                objectName: "loadingWaitingText"
                anchors.verticalCenter: parent.verticalCenter
                text: L.text("stillWaiting", "Still waiting for the site…")
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.GrayText)
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
            Button {
                objectName: "loadingWaitCancel"
                text: L.text("cancel", "Cancel")
                onClicked: AppNavigator.popRoute(frame, "cancel")
            }
        }
    }
}
