import QtQuick
import QtQuick.Controls
import Orvane

// The rows of one value set of the Tempo plan form, top to bottom: the item
// (issue or project picker, or none), Description, Period, Include
// non-working days, Date, End Date, Planned Time and "Per day / Total". Each
// row reads and writes the values of its own set.
Column {
    id: fields

    property PlanTempoTimeForm form
    property int set: 0
    property var values: ({})
    // "issue", "project" or "" (no item row).
    property string item: "issue"
    property string prefix: "planTime"

    spacing: 16

    IssuePickerWithFilters {
        objectName: fields.prefix + "Issue"
        visible: fields.item === "issue"
        width: parent.width
        variant: "plan"
        label: L.text("issue", "Issue")
        placeholder: L.text("selectIssue", "Select issue")
        selectedIssue: fields.form.selectedIssue
        groups: fields.form.groups
        onSelected: value => fields.form.chooseIssue(value)
        onCleared: fields.form.clearIssue()
    }
    ProjectPicker {
        objectName: fields.prefix + "Project"
        visible: fields.item === "project"
        width: parent.width
        label: L.text("project", "Project")
        placeholder: L.text("selectProject", "Select project")
        initialSelection: fields.form.selectedProject
        projects: fields.form.projects
        onSelected: project => fields.form.chooseProject(project)
        onCleared: fields.form.clearProject()
    }
    LogTimeField {
        objectName: fields.prefix + "Description"
        width: parent.width
        label: L.text("description", "Description")
        hint: L.text("startTypingHere", "Start typing here")
        isTextInput: true
        initialValue: fields.values.description
        onChanged: value => fields.form.editDescription(fields.set, value)
        onClear: fields.form.clearDescription(fields.set)
    }
    Row {
        spacing: 10
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: L.text("period", "Period")
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.color(ColorKey.PrimaryColor)
        }
        Switch {
            objectName: fields.prefix + "Period"
            checked: fields.values.periodOn === true
            onToggled: fields.form.togglePeriod(fields.set)
        }
    }
    Row {
        visible: fields.values.periodOn === true
        spacing: 10
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: L.text("includeNonWorkingDays", "Include non-working days")
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.color(ColorKey.PrimaryColor)
        }
        Switch {
            objectName: fields.prefix + "NonWorkingDays"
            checked: fields.values.nonWorkingDaysOn === true
            onToggled: fields.form.toggleNonWorkingDays(fields.set)
        }
    }
    LogTimeField {
        objectName: fields.prefix + "Date"
        width: parent.width
        label: L.text("date", "Date")
        hint: L.text("selectADate", "Select a date")
        isRequired: true
        isDate: true
        initialValue: fields.values.startDay
        onChanged: value => fields.form.pickStartDay(fields.set, value)
        onClear: fields.form.clearStartDay(fields.set)
    }
    LogTimeField {
        objectName: fields.prefix + "EndDate"
        visible: fields.values.periodOn === true
        width: parent.width
        label: L.text("endDate", "End Date")
        hint: L.text("selectADate", "Select a date")
        isRequired: true
        isDate: true
        initialValue: fields.values.endDay
        onChanged: value => fields.form.pickEndDay(fields.set, value)
        onClear: fields.form.clearEndDay(fields.set)
    }
    LogTimeField {
        id: planned
        objectName: fields.prefix + "PlannedTime"
        width: parent.width
        label: L.text("plannedTime", "Planned Time")
        hint: "0h"
        isTextInput: true
        initialValue: fields.values.plannedTime || ""
        onChanged: value => fields.form.editPlannedTime(fields.set, value)
        onEditingComplete: text => fields.form.editPlannedTime(fields.set, text)
        onClear: fields.form.clearPlannedTime(fields.set)
    }
    LogTimeField {
        objectName: fields.prefix + "PerDayOrTotal"
        visible: fields.values.periodOn === true
        width: parent.width
        label: L.text("perDayTotal", "Per day / Total")
        hint: L.text("selectAValue", "Select a value")
        attributeType: "STATIC_LIST"
        listValues: ["Per day", "Total"]
        initialValue: fields.values.perDayOrTotal
        onChanged: value => fields.form.choosePerDayOrTotal(fields.set, value)
        onClear: fields.form.clearPerDayOrTotal(fields.set)
    }
}
