import QtQuick
import Orvane

// One day of worklogs: the day and its total, then one row per worklog.
Column {
    id: root

    // {day, dayText, totalText, worklogs}
    property var group
    property string issueKey
    signal reloadRequested()

    spacing: 4
    visible: !!group && group.worklogs.length > 0

    Rectangle {
        objectName: "worklogDayHeader"
        width: root.width
        height: 44
        radius: 6
        color: Theme.color(ColorKey.SelectedChip)
        Text {
            textFormat: Text.PlainText
            objectName: "worklogDay"
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.group ? root.group.dayText : ""
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: 500
            color: Theme.color(ColorKey.AccentColor)
        }
        Text {
            textFormat: Text.PlainText
            objectName: "worklogDayTotal"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.group ? root.group.totalText : ""
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: 500
            color: Theme.color(ColorKey.AccentColor)
        }
    }

    Repeater {
        model: root.group ? root.group.worklogs : []
        LogWorkHistoryItem {
            required property var modelData
            width: root.width
            worklog: modelData
            issueKey: root.issueKey
            onReloadRequested: root.reloadRequested()
        }
    }
}
