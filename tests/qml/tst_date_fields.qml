import QtQuick
import QtQuick.Controls
import QtTest
import Orvane
import OrvaneTest

Item {
    id: suite
    width: 420
    height: 815

    Component {
        id: row
        CreateDateTimeField { width: 343 }
    }
    Component {
        id: simple
        SimpleDateTimePicker { width: 343 }
    }

    TestCase {
        name: "DateFields"
        when: windowShown

        function make(settings) {
            const model = FieldFixtures.date(settings)
            const r = createTemporaryObject(row, suite, { model: model })
            verify(r)
            waitForRendering(r)
            return r
        }
        function day(picker, y, m, d) {
            return findChild(picker.contentItem, "datePickerDay_" + y + "_" + m + "_" + d)
        }
        function openFor(r) {
            mouseClick(findChild(r, "fieldCard"), 60, 20)
            tryVerify(function() { return r.datePicker.opened })
        }

        function test_placeholderAndCalendar() {
            const r = make({ label: "Due date" })
            const text = findChild(r, "fieldRowText")
            compare(text.shownText, "Select a date")
            compare(text.color, Theme.color(ColorKey.Hint))
            verify(findChild(r, "dateCalendarIcon"))
            verify(!findChild(r, "dateClear").visible)
        }

        function test_pickADate() {
            const r = make({ defaultValue: "2024-05-17" })
            compare(FieldFixtures.serverValue(r.model), '"2024-05-17"')
            openFor(r)
            compare(r.datePicker.shownMonth, 4, "opens on the remembered month")
            mouseClick(day(r.datePicker, 2024, 5, 20))
            mouseClick(findChild(r.datePicker.contentItem, "datePickerOk"))
            tryVerify(function() { return !r.datePicker.visible })
            compare(FieldFixtures.serverValue(r.model), '"2024-05-20"')
            compare(findChild(r, "fieldRowText").shownText, "5/20/2024")
            verify(findChild(r, "dateClear").visible)

            openFor(r)
            mouseClick(day(r.datePicker, 2024, 5, 3))
            mouseClick(findChild(r.datePicker.contentItem, "datePickerCancel"))
            tryVerify(function() { return !r.datePicker.visible })
            compare(FieldFixtures.serverValue(r.model), '"2024-05-20"', "a cancelled picker changes nothing")

            mouseClick(findChild(findChild(r, "dateClear"), "clearWidget"))
            compare(FieldFixtures.serverValue(r.model), "absent")
            compare(findChild(r, "fieldRowText").shownText, "Select a date")
            verify(!findChild(r, "dateClear").visible)
        }

        function test_dateTimeCancelledTimeIsMidnight() {
            const r = make({ dateTime: true, fieldId: "customfield_5" })
            openFor(r)
            const today = AppClock.now()
            mouseClick(day(r.datePicker, today.getFullYear(), today.getMonth() + 1, 1))
            mouseClick(findChild(r.datePicker.contentItem, "datePickerOk"))
            tryVerify(function() { return r.timePicker.opened })
            mouseClick(findChild(r.timePicker.contentItem, "timePickerCancel"))
            tryVerify(function() { return !r.timePicker.visible })
            const sent = JSON.parse(FieldFixtures.serverValue(r.model))
            verify(sent.indexOf("-01T00:00:00.000") > 0, sent)
            verify(findChild(r, "fieldRowText").shownText.endsWith(" 12:00 AM"), findChild(r, "fieldRowText").shownText)

            openFor(r)
            mouseClick(findChild(r.datePicker.contentItem, "datePickerOk"))
            tryVerify(function() { return r.timePicker.opened })
            findChild(r.timePicker.contentItem, "timePickerHours").currentIndex = 14
            findChild(r.timePicker.contentItem, "timePickerMinutes").currentIndex = 30
            mouseClick(findChild(r.timePicker.contentItem, "timePickerOk"))
            tryVerify(function() { return !r.timePicker.visible })
            verify(JSON.parse(FieldFixtures.serverValue(r.model)).indexOf("-01T14:30:00.000") > 0)
            verify(findChild(r, "fieldRowText").shownText.endsWith(" 2:30 PM"), findChild(r, "fieldRowText").shownText)
        }

        function test_pickerBounds() {
            const r = make({ defaultValue: "2000-01-15" })
            openFor(r)
            const picker = r.datePicker
            verify(!findChild(picker.contentItem, "datePickerPrevious").enabled)
            verify(findChild(picker.contentItem, "datePickerNext").enabled)
            picker.close()
            tryVerify(function() { return !picker.visible })

            picker.initialYear = 3000; picker.initialMonth = 1; picker.initialDay = 1
            picker.open()
            tryVerify(function() { return picker.opened })
            verify(!findChild(picker.contentItem, "datePickerNext").enabled)
            mouseClick(day(picker, 3000, 1, 2))
            compare(picker.markedDay, 1, "a day past the last one cannot be marked")
            picker.close()
        }

        function test_simpleChooserClampsAndPicks() {
            const picked = []
            const s = createTemporaryObject(simple, suite, { initialDate: new Date(2015, 6, 4),
                                                              callback: function(d) { picked.push(d) } })
            compare(findChild(s, "simpleDateText").shownText, "1/1/2020", "clamped into the range")
            mouseClick(s)
            tryVerify(function() { return s.picker.opened })
            verify(!findChild(s.picker.contentItem, "datePickerPrevious").enabled)
            mouseClick(day(s.picker, 2020, 1, 9))
            mouseClick(findChild(s.picker.contentItem, "datePickerOk"))
            tryVerify(function() { return !s.picker.visible })
            compare(picked.length, 1)
            compare(picked[0].getDate(), 9)
            compare(findChild(s, "simpleDateText").shownText, "1/9/2020")

            const none = createTemporaryObject(simple, suite, {})
            compare(findChild(none, "simpleDateText").shownText, "Select a date")
            const late = createTemporaryObject(simple, suite, { initialDate: new Date(2031, 0, 1) })
            compare(findChild(late, "simpleDateText").shownText, "1/1/2030")
        }

        function test_renderPicker() {
            const path = FieldFixtures.pngPath("date-picker.png")
            if (!path.length)
                skip("set ORVANE_PNG_DIR to keep a picture of the picker")
            const r = make({ label: "Due date", defaultValue: "2024-05-17" })
            const other = createTemporaryObject(row, suite, { model: FieldFixtures.date({ label: "Start", dateTime: true, fieldId: "customfield_7" }), y: 90 })
            openFor(r)
            wait(400)
            grabImage(suite).save(path)
            r.datePicker.close()
        }
    }
}
