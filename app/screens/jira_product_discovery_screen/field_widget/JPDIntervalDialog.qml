import QtQuick
import QtQuick.Controls
import Orvane

// The interval dialog: the Day, Month and Quarter tabs over a day calendar
// (16 October 2010 to 14 March 2030, weeks from Sunday), the month picker or
// the quarter picker, then Cancel and OK. A save closes with {update: true};
// OK without a choice, or a save the site refused, keeps the dialog open.
Item {
    id: frame
    objectName: "jpdIntervalDialog"
    anchors.fill: parent
    property JpdIntervalDialog dialog: null
    readonly property color accent: Theme.color(ColorKey.PrimaryColor)

    Connections {
        target: frame.dialog
        function onSaved(json) { AppNavigator.popRoute(frame, { update: true }) }
    }

    Rectangle { anchors.fill: parent; color: "#8A000000" }
    // keyboard: a backdrop: Escape closes the dialog as well
    MouseArea { anchors.fill: parent; onClicked: AppNavigator.popRoute(frame) }

    Rectangle {
        id: box
        anchors.centerIn: parent
        width: Math.min(448, frame.width - 24)
        height: column.implicitHeight + 32
        radius: 12
        color: "white"
        MouseArea { anchors.fill: parent }
        Column {
            id: column
            x: 16; y: 16
            width: box.width - 32
            spacing: 12
            // the tabs
            Row {
                width: parent.width
                Repeater {
                    model: [L.text("day", "Day"), L.text("month", "Month"), L.text("quarter", "Quarter")]
                    Rectangle {
                        TabStop.onActivated: frame.dialog.mode = index
                        objectName: "jpdIntervalTab_" + index
                        width: column.width / 3
                        height: 36
                        radius: 6
                        readonly property bool selected: frame.dialog && frame.dialog.mode === index
                        color: selected ? frame.accent : "transparent"
                        Text {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: modelData
                            font.family: "Montserrat"
                            font.pixelSize: 14
                            color: parent.selected ? "white" : frame.accent
                        }
                        MouseArea { anchors.fill: parent; onClicked: frame.dialog.mode = index }
                    }
                }
            }
            Loader {
                width: parent.width
                height: Math.min(400, frame.height - 200)
                sourceComponent: !frame.dialog ? null : frame.dialog.mode === 0 ? dayPicker
                               : frame.dialog.mode === 1 ? monthPicker : quarterPicker
            }
            // A save still waiting after 3 s offers Cancel: the wait ends,
            // not the request, and the idea is read back.
            WriteWaitNotice {
                namePrefix: "jpdInterval"
                waiting: !!frame.dialog && frame.dialog.saving
                anchors.horizontalCenter: parent.horizontalCenter
                onCancelled: frame.dialog.stopWaiting()
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                BusyIndicator {
                    objectName: "jpdIntervalSaving"
                    visible: frame.dialog && frame.dialog.saving
                    running: visible
                    width: 25; height: 25
                }
                Button {
                    objectName: "jpdIntervalCancel"
                    visible: !(frame.dialog && frame.dialog.saving)
                    flat: true
                    text: L.text("cancel", "Cancel")
                    onClicked: AppNavigator.popRoute(frame)
                }
                Button {
                    objectName: "jpdIntervalOk"
                    visible: !(frame.dialog && frame.dialog.saving)
                    flat: true
                    text: L.text("ok", "OK")
                    onClicked: frame.dialog.ok()
                }
            }
        }
    }

    Component {
        id: dayPicker
        Column {
            id: calendar
            property int year: frame.dialog.selectedDay.getFullYear()
            property int month: frame.dialog.selectedDay.getMonth()
            readonly property date shown: new Date(year, month, 1)
            function step(delta) {
                let m = month + delta, y = year
                if (m < 0) { m = 11; y -= 1 } else if (m > 11) { m = 0; y += 1 }
                const first = frame.dialog.firstDay, last = frame.dialog.lastDay
                if (new Date(y, m + 1, 0) < first || new Date(y, m, 1) > last)
                    return
                month = m; year = y
            }
            Item {
                width: parent.width
                height: 40
                Button { anchors.left: parent.left; flat: true; text: "\u2039"; onClicked: calendar.step(-1) }
                Text {
                    textFormat: Text.PlainText
                    objectName: "jpdIntervalCalendarTitle"
                    anchors.centerIn: parent
                    text: grid.locale.monthName(calendar.month, Locale.ShortFormat) + " " + calendar.year
                    font.family: "Montserrat"
                    font.pixelSize: 15
                }
                Button { anchors.right: parent.right; flat: true; text: "\u203A"; onClicked: calendar.step(1) }
            }
            DayOfWeekRow {
                width: parent.width
                locale: grid.locale
            }
            MonthGrid {
                id: grid
                width: parent.width
                height: 260
                month: calendar.month
                year: calendar.year
                locale: Qt.locale(DateForms.localeName)
                delegate: Rectangle {
                    required property var model
                    readonly property bool inRange: model.date >= frame.dialog.firstDay && model.date <= frame.dialog.lastDay
                    readonly property bool chosen: model.year === frame.dialog.selectedDay.getFullYear()
                                                   && model.month === frame.dialog.selectedDay.getMonth()
                                                   && model.day === frame.dialog.selectedDay.getDate()
                    radius: width / 2
                    color: chosen ? frame.accent : "transparent"
                    opacity: model.month === grid.month && inRange ? 1 : 0.3
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: model.day
                        font.family: "Montserrat"
                        color: parent.chosen ? "white" : "black"
                    }
                }
                onClicked: date => {
                    if (date >= frame.dialog.firstDay && date <= frame.dialog.lastDay)
                        frame.dialog.tapDay(date)
                }
            }
        }
    }
    Component {
        id: monthPicker
        JpdPeriodPicker {
            dialog: frame.dialog
            names: frame.dialog.monthNames
            columns: 3
            onPicked: index => frame.dialog.tapMonth(index)
        }
    }
    Component {
        id: quarterPicker
        JpdPeriodPicker {
            dialog: frame.dialog
            names: frame.dialog.quarterNames
            columns: 2
            onPicked: index => frame.dialog.tapQuarter(index)
        }
    }
}
