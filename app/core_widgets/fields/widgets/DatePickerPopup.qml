import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// A month calendar to pick one day between `firstDate` and `lastDate`
// (inclusive). Days are handed over as year, month (1 to 12) and day, so no
// time zone shifts them. OK picks the marked day; Cancel, Escape or a tap
// outside picks nothing.
Popup {
    id: root
    objectName: "datePicker"

    property date firstDate: new Date(2000, 0, 1)
    property date lastDate: new Date(3000, 0, 1)
    property int initialYear: AppClock.now().getFullYear()
    property int initialMonth: AppClock.now().getMonth() + 1
    property int initialDay: AppClock.now().getDate()

    signal picked(int year, int month, int day)
    signal cancelled()

    // The shown month (0 to 11) and the marked day.
    property int shownYear: initialYear
    property int shownMonth: initialMonth - 1
    property int markedYear: initialYear
    property int markedMonth: initialMonth
    property int markedDay: initialDay
    property bool confirmed: false

    readonly property int firstKey: firstDate.getFullYear() * 10000 + (firstDate.getMonth() + 1) * 100 + firstDate.getDate()
    readonly property int lastKey: lastDate.getFullYear() * 10000 + (lastDate.getMonth() + 1) * 100 + lastDate.getDate()
    readonly property bool canGoBack: shownYear * 12 + shownMonth > firstDate.getFullYear() * 12 + firstDate.getMonth()
    readonly property bool canGoForward: shownYear * 12 + shownMonth < lastDate.getFullYear() * 12 + lastDate.getMonth()

    function dayKey(y, m, d) { return y * 10000 + m * 100 + d }
    function inRange(y, m, d) { const k = dayKey(y, m, d); return k >= firstKey && k <= lastKey }
    function previousMonth() {
        if (!canGoBack) return
        if (shownMonth === 0) { shownMonth = 11; shownYear -= 1 } else shownMonth -= 1
    }
    function nextMonth() {
        if (!canGoForward) return
        if (shownMonth === 11) { shownMonth = 0; shownYear += 1 } else shownMonth += 1
    }

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        radius: 12
        color: "white"
        border.color: "#DFE1E6"
    }

    onAboutToShow: {
        confirmed = false
        // The first day shown lies inside the range.
        let k = dayKey(initialYear, initialMonth, initialDay)
        let y = initialYear, m = initialMonth, d = initialDay
        if (k < firstKey) { y = firstDate.getFullYear(); m = firstDate.getMonth() + 1; d = firstDate.getDate() }
        if (k > lastKey) { y = lastDate.getFullYear(); m = lastDate.getMonth() + 1; d = lastDate.getDate() }
        shownYear = y; shownMonth = m - 1
        markedYear = y; markedMonth = m; markedDay = d
    }
    onClosed: if (confirmed) picked(markedYear, markedMonth, markedDay); else cancelled()

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: "datePickerPrevious"
                text: "‹"
                enabled: root.canGoBack
                onClicked: root.previousMonth()
            }
            Label {
                textFormat: Text.PlainText
                objectName: "datePickerMonth"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: grid.locale.standaloneMonthName(root.shownMonth) + " " + root.shownYear
                font.family: "Montserrat"
                font.pixelSize: 16
                font.weight: 500
            }
            ToolButton {
                objectName: "datePickerNext"
                text: "›"
                enabled: root.canGoForward
                onClicked: root.nextMonth()
            }
        }

        DayOfWeekRow {
            Layout.fillWidth: true
            locale: grid.locale
            font.family: "Montserrat"
            font.pixelSize: 12
        }

        MonthGrid {
            id: grid
            objectName: "datePickerGrid"
            Layout.fillWidth: true
            Layout.preferredWidth: 7 * 40
            Layout.preferredHeight: 6 * 36
            month: root.shownMonth
            year: root.shownYear
            locale: Qt.locale(DateForms.localeName)
            delegate: Rectangle {
                required property var model
                readonly property bool inMonth: model.month === grid.month
                readonly property bool selectable: inMonth && root.inRange(model.year, model.month + 1, model.day)
                readonly property bool marked: inMonth && model.year === root.markedYear
                                               && model.month + 1 === root.markedMonth && model.day === root.markedDay
                objectName: "datePickerDay_" + model.year + "_" + (model.month + 1) + "_" + model.day
                function mark() {
                    root.markedYear = model.year
                    root.markedMonth = model.month + 1
                    root.markedDay = model.day
                }
                // A day that can be chosen is a tab stop: Enter and Space mark it.
                TabStop.enabled: selectable
                TabStop.onActivated: mark()
                implicitWidth: 40
                implicitHeight: 36
                radius: 18
                color: marked ? Theme.color(ColorKey.PrimaryColor) : "transparent"
                opacity: inMonth ? 1 : 0
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: parent.model.day
                    font.family: "Montserrat"
                    font.pixelSize: 14
                    color: parent.marked ? "white"
                                         : (parent.selectable ? Theme.color(ColorKey.PrimaryText) : Theme.color(ColorKey.Hint))
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: parent.selectable
                    onClicked: parent.mark()
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            Button {
                objectName: "datePickerCancel"
                flat: true
                text: L.text("cancel", "Cancel")
                onClicked: root.close()
            }
            Button {
                objectName: "datePickerOk"
                flat: true
                text: L.text("ok", "OK")
                onClicked: { root.confirmed = true; root.close() }
            }
        }
    }
}
