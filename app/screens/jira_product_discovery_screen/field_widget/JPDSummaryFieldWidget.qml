import QtQuick
import QtQuick.Controls
import Orvane

// The summary without a label: one line on wide forms (with the open-details
// button), up to five lines otherwise. A tap edits, a long press opens the
// card options.
Item {
    TabStop.onActivated: if (view.controller) view.controller.editTapped(view.cell.ideaKey, view.cell.fieldKey)
    id: view
    objectName: "jpdSummaryField"
    property var cell: ({})
    property var controller: null
    readonly property real windowWidth: controller ? controller.windowWidth : Window.width
    readonly property real windowHeight: controller ? controller.windowHeight : Window.height
    readonly property bool grouped: controller ? controller.grouped : false
    readonly property real textWidth: JPDTheme.summaryTextWidth(grouped, windowWidth, windowHeight)
    readonly property bool wideForm: JPDTheme.isWideForm(windowWidth, windowHeight)

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(35, row.implicitHeight)
    width: implicitWidth
    height: implicitHeight

    MouseArea {
        anchors.fill: parent
        onClicked: if (view.controller) view.controller.editTapped(view.cell.ideaKey, view.cell.fieldKey)
        onPressAndHold: if (view.controller) view.controller.cardOptionsTapped(view.cell.ideaKey)
    }
    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        JpdText {
            objectName: "jpdSummaryText"
            anchors.verticalCenter: parent.verticalCenter
            width: view.textWidth > 0 ? view.textWidth : Math.min(implicitWidth, 420)
            text: view.cell.text || ""
            wrapMode: view.wideForm ? Text.NoWrap : Text.Wrap
            maximumLineCount: JPDTheme.summaryMaxLines(view.windowWidth, view.windowHeight)
        }
        ToolButton {
            objectName: "jpdOpenDetailsButton"
            visible: view.wideForm
            flat: true
            width: 30
            height: 30
            anchors.verticalCenter: parent.verticalCenter
            onClicked: if (view.controller) view.controller.cardTapped(view.cell.ideaKey)
            SvgPicture {
                anchors.centerIn: parent
                width: 20
                height: 20
                svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 -960 960 960"><path d="M200-200v-240h80v160h160v80H200Zm480-320v-160H520v-80h240v240h-80Z"/></svg>'
                tint: Theme.color(ColorKey.LightGrayText)
            }
        }
    }
}
