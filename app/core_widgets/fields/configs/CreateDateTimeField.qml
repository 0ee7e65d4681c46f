import QtQuick
import Orvane

// The form row of a date or date-time field: the calendar picture, the date
// text and the arrow; a tap opens the date picker (1 January 2000 to 1 January
// 3000), then for a date-time the time picker. A cancelled date picker changes
// nothing; a cancelled time picker keeps the day at 00:00. The cross before
// the arrow clears the value. Each change is posted to the form.
Item {
    id: root
    objectName: "createDateTimeField_" + (model ? model.fieldId : "")

    property FieldModelHandle model
    property int position: 0
    property FieldFormScope formScope: null

    readonly property alias editor: editor
    readonly property alias datePicker: datePicker
    readonly property alias timePicker: timePicker

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    CreateDateTimeFieldEditor {
        id: editor
        model: root.model
        position: root.position
        formScope: root.formScope
    }

    function openPickers() {
        datePicker.initialYear = editor.initialYear
        datePicker.initialMonth = editor.initialMonth
        datePicker.initialDay = editor.initialDay
        datePicker.open()
    }

    // The day picked while its time is chosen.
    property var pendingDay: null

    BaseCreateWidget {
        id: frame
        width: parent.width
        model: root.model
        tapCallback: function() { root.openPickers() }
        // The calendar, 6 units clear above and below.
        leading: Component {
            Item {
                implicitWidth: 20
                implicitHeight: 32
                CalendarIcon { objectName: "dateCalendarIcon"; anchors.centerIn: parent }
            }
        }
        extraTrailing: Component {
            Item {
                objectName: "dateClear"
                visible: editor.showClear
                implicitWidth: visible ? 28 : 0
                implicitHeight: 28
                ClearWidget {
                    anchors.centerIn: parent
                    clearAction: function() { editor.clear() }
                }
            }
        }
    }


    DatePickerPopup {
        id: datePicker
        firstDate: editor.firstDate
        lastDate: editor.lastDate
        onPicked: function(year, month, day) {
            if (!editor.isDateAndTime) {
                editor.pick(year, month, day)
                return
            }
            root.pendingDay = [year, month, day]
            timePicker.initialHour = editor.initialHour
            timePicker.initialMinute = editor.initialMinute
            timePicker.open()
        }
    }

    TimePickerPopup {
        id: timePicker
        onPicked: function(hour, minute) {
            const d = root.pendingDay
            root.pendingDay = null
            editor.pick(d[0], d[1], d[2], hour, minute)
        }
        onCancelled: {
            const d = root.pendingDay
            root.pendingDay = null
            if (d)
                editor.pick(d[0], d[1], d[2])
        }
    }
}
