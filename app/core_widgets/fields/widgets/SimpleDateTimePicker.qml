import QtQuick
import Orvane

// A stand-alone day chooser (the work-log form's date): a grey card with the
// calendar and the chosen day in `formatter`, or "Select a date" while none is
// chosen. A tap opens the calendar from 1 January 2020 to 1 January 2030; a
// picked day goes to `callback` and is shown, a cancel changes nothing. A
// first date outside that range is taken as the nearest day inside it.
Rectangle {
    id: root
    objectName: "simpleDateTimePicker"

    // A JavaScript Date, or null for none.
    property var initialDate: null
    // function(Date) → text
    property var formatter: function(d) { return DateForms.date(d) }
    // function(Date), called with the picked day at local midnight
    property var callback: null

    readonly property date firstDate: new Date(2020, 0, 1)
    readonly property date lastDate: new Date(2030, 0, 1)
    property var chosenDate: clamp(initialDate)
    readonly property alias picker: picker

    function clamp(d) {
        if (!d || isNaN(d.getTime()))
            return null
        const day = new Date(d.getFullYear(), d.getMonth(), d.getDate())
        if (day < firstDate) return new Date(firstDate)
        if (day > lastDate) return new Date(lastDate)
        return day
    }

    implicitWidth: 343
    implicitHeight: 55
    radius: 8
    color: "#F4F5F7"

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        CalendarIcon { anchors.verticalCenter: parent.verticalCenter }
        AppBodyText {
            objectName: "simpleDateText"
            anchors.verticalCenter: parent.verticalCenter
            text: root.chosenDate ? root.formatter(root.chosenDate) : L.text("selectADate", "Select a date")
            color: Theme.color(ColorKey.GrayText)
            textSize: 15
            textAlign: Text.AlignLeft
        }
    }

    function openPicker() {
        const d = root.chosenDate || root.clamp(AppClock.now())
        picker.initialYear = d.getFullYear()
        picker.initialMonth = d.getMonth() + 1
        picker.initialDay = d.getDate()
        picker.open()
    }
    TabStop.onActivated: openPicker()
    MouseArea {
        objectName: "simpleDateTap"
        anchors.fill: parent
        onClicked: root.openPicker()
    }

    DatePickerPopup {
        id: picker
        firstDate: root.firstDate
        lastDate: root.lastDate
        onPicked: function(year, month, day) {
            const d = new Date(year, month - 1, day)
            if (typeof root.callback === "function")
                root.callback(d)
            root.chosenDate = d
        }
    }
}
