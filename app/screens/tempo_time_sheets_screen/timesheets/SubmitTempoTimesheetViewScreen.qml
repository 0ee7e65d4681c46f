import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Orvane

// My Timesheet: the week's logged time against the required time as a ring,
// and one row per day. The arrows turn the week, a day row opens its
// worklogs and a tap on the ring submits the week for approval.
Rectangle {
    id: screen
    objectName: "submitTempoTimesheetViewScreen"
    color: "white"
    implicitWidth: 640
    implicitHeight: 720

    readonly property TimesheetWeekLoader loader: weekLoader
    property real ring: 0

    TimesheetWeekLoader {
        id: weekLoader
        onReviewersReady: (reviewers, from, to, approvalPeriod) => AppNavigator.pushPage(
            TempoHomePages.screen("timesheets/SubmitTempoTimesheetScreen.qml"),
            { reviewers: reviewers, fromDate: from, toDate: to, approvalPeriod: approvalPeriod })
    }
    Component.onCompleted: {
        AnalyticsManager.logEvent("tempoSubmitTimesheet")
        weekLoader.startMySheet()
    }
    // After every successful load the ring grows from 0 over 500 ms.
    readonly property bool loadedFace: !weekLoader.loading && !weekLoader.error && weekLoader.days.length > 0
    onLoadedFaceChanged: if (loadedFace) { ringAnim.to = Math.min(1, weekLoader.share / 100); ringAnim.restart() }
    NumberAnimation { id: ringAnim; target: screen; property: "ring"; from: 0; duration: 500 }

    WorkLogBar {
        id: bar
        width: parent.width
        title: L.text("myTimeSheet", "My Timesheet")
        showBack: AppNavigator.canGoBack
        onBack: () => AppNavigator.popRoute(screen)
    }

    TempoUnavailableView {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: weekLoader.error
        onReload: weekLoader.loadMySheet(false)
    }

    Column {
        objectName: "mySheetLoading"
        visible: weekLoader.loading && !weekLoader.error
        anchors.top: bar.bottom
        anchors.topMargin: 20
        width: parent.width
        spacing: 12
        Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 160; height: 16; radius: 4; color: Theme.color(ColorKey.ShadowGrey) }
        Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 160; height: 160; radius: 80; color: Theme.color(ColorKey.ShadowGrey) }
        Repeater {
            model: 7
            Rectangle { x: 16; width: parent.width - 32; height: 28; radius: 4; color: Theme.color(ColorKey.ShadowGrey); opacity: 0.6 }
        }
    }

    Flickable {
        objectName: "mySheetLoaded"
        visible: !weekLoader.loading && !weekLoader.error
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: loadedColumn.implicitHeight + 24
        clip: true

        Column {
            id: loadedColumn
            y: 12
            width: parent.width
            spacing: 12

            Text {
                textFormat: Text.PlainText
                objectName: "mySheetWeekLine"
                anchors.horizontalCenter: parent.horizontalCenter
                text: weekLoader.weekLine
                font.pixelSize: 14
                color: Theme.color(ColorKey.GrayText)
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 24
                ToolButton {
                    objectName: "mySheetPrevious"
                    anchors.verticalCenter: parent.verticalCenter
                    text: AppBlocValues.isRightToLeft ? "→" : "←"
                    onClicked: weekLoader.previousWeek()
                }
                Item {
                    TabStop.onActivated: weekLoader.submitTimesheet()
                    objectName: "mySheetRing"
                    width: 160; height: 160
                    Shape {
                        anchors.fill: parent
                        layer.enabled: true
                        layer.samples: 4
                        ShapePath {
                            strokeWidth: 5
                            strokeColor: Theme.color(ColorKey.ShadowBlue)
                            fillColor: "transparent"
                            PathAngleArc { centerX: 80; centerY: 80; radiusX: 76; radiusY: 76; startAngle: 0; sweepAngle: 360 }
                        }
                        ShapePath {
                            strokeWidth: 5
                            strokeColor: Theme.color(ColorKey.DarkMain)
                            fillColor: "transparent"
                            capStyle: ShapePath.RoundCap
                            PathAngleArc { centerX: 80; centerY: 80; radiusX: 76; radiusY: 76; startAngle: -90; sweepAngle: 360 * screen.ring }
                        }
                    }
                    Column {
                        anchors.centerIn: parent
                        spacing: 4
                        Text {
                            textFormat: Text.PlainText
                            objectName: "mySheetShare"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: weekLoader.shareText
                            font.pixelSize: 22; font.bold: true
                            color: Theme.color(ColorKey.DarkMain)
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "mySheetLogged"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: L.text("hoursLoggedOf", "%1 of %2h logged").arg(weekLoader.loggedText).arg(weekLoader.requiredHoursText)
                            font.pixelSize: 11
                            color: Theme.color(ColorKey.GrayText)
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: L.text("readyToSubmit", "Ready To Submit")
                            font.pixelSize: 11
                            color: Theme.color(ColorKey.AccentColor)
                        }
                    }
                    MouseArea { objectName: "mySheetRingTap"; anchors.fill: parent; onClicked: weekLoader.submitTimesheet() }
                }
                ToolButton {
                    objectName: "mySheetNext"
                    anchors.verticalCenter: parent.verticalCenter
                    text: AppBlocValues.isRightToLeft ? "←" : "→"
                    onClicked: weekLoader.nextWeek()
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 24
                Row {
                    spacing: 6
                    Rectangle { width: 10; height: 10; radius: 5; color: Theme.color(ColorKey.DarkMain); anchors.verticalCenter: parent.verticalCenter }
                    Text { textFormat: Text.PlainText; objectName: "mySheetWorked"; text: weekLoader.loggedText + " " + L.text("worked", "worked"); font.pixelSize: 12 }
                }
                Row {
                    spacing: 6
                    Rectangle { width: 10; height: 10; radius: 5; color: Theme.color(ColorKey.ShadowBlue); anchors.verticalCenter: parent.verticalCenter }
                    Text { textFormat: Text.PlainText; objectName: "mySheetRequired"; text: weekLoader.requiredHoursText + "h " + L.text("required", "required"); font.pixelSize: 12 }
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "mySheetWeekLabel"
                x: 16
                text: weekLoader.weekLabel
                font.pixelSize: 14; font.bold: true
                color: Theme.color(ColorKey.PrimaryText)
            }
            Repeater {
                model: weekLoader.dayRows
                delegate: Column {
                    required property var modelData
                    required property int index
                    x: 16
                    width: loadedColumn.width - 32
                    spacing: 10
                    Item {
                        TabStop.onActivated: AppNavigator.pushPage(TempoHomePages.screen("timesheets/SubmitTempoTimesheetsWorklogs.qml"),
                                                         weekLoader.isCloud ? { day: modelData.dayKey }
                                                                            : { day: modelData.dayKey, worklogs: modelData.worklogs, worklogsGiven: true })
                        objectName: "mySheetDay_" + modelData.dayKey
                        width: parent.width
                        height: 28
                        Row {
                            spacing: 10
                            anchors.verticalCenter: parent.verticalCenter
                            Item {
                                width: 16; height: 16
                                anchors.verticalCenter: parent.verticalCenter
                                Text { visible: modelData.mark === "done"; anchors.centerIn: parent; text: "✔"; color: "#36B37E"; font.pixelSize: 14 }
                                Rectangle {
                                    visible: modelData.mark !== "done"
                                    anchors.centerIn: parent
                                    width: 16; height: 16; radius: 8
                                    color: modelData.mark === "future" ? Theme.color(ColorKey.SubtaskBg) : Theme.color(ColorKey.RedColor)
                                }
                            }
                            Text { textFormat: Text.PlainText; text: modelData.dayText; font.pixelSize: 13; color: Theme.color(ColorKey.PrimaryText) }
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.timeText
                            font.pixelSize: 13
                            color: Theme.color(ColorKey.GrayText)
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: AppNavigator.pushPage(TempoHomePages.screen("timesheets/SubmitTempoTimesheetsWorklogs.qml"),
                                                             weekLoader.isCloud ? { day: modelData.dayKey }
                                                                                : { day: modelData.dayKey, worklogs: modelData.worklogs, worklogsGiven: true })
                        }
                    }
                    Rectangle { visible: modelData.divider; width: parent.width; height: 1; color: Theme.color(ColorKey.ShadowGrey) }
                }
            }
        }
    }
}
