import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Orvane

// The multi-choice search sheet: a back arrow, the search input and, at its
// end, the loading indicator, the clear button or (labels) the add control; a
// thin divider; then the select-all row, the section headers and the
// candidates with their tick boxes. A desktop has no on-screen keyboard, so
// the sheet takes its content's height, between a fifth of the window and
// nine tenths of it less 50.
Item {
    id: sheet
    objectName: "multiBoxSearchBottomSheet"

    property MultiBoxSearchSheetController controller

    readonly property real windowHeight: Window.height > 0 ? Window.height : 720
    readonly property real minHeight: windowHeight * 0.2
    readonly property real maxHeight: windowHeight * 0.9 - 50
    readonly property alias list: list

    implicitWidth: 640
    implicitHeight: Math.max(minHeight, Math.min(maxHeight, searchRow.height + 1 + list.contentHeight))

    Component.onCompleted: if (controller) controller.attachView(sheet)

    Item {
        id: searchRow
        width: parent.width
        height: 56

        CustomIconButton {
            id: backButton
            objectName: "multiSheetBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            size: 20
            KestronaSvgIcon { anchors.fill: parent; name: "actionBarArrowSVG"; rotation: 90 }
            onTapDown: sheet.controller.close()
        }

        TextField {
            id: input
            objectName: "multiSheetInput"
            anchors.left: backButton.right
            anchors.right: trailing.left
            anchors.verticalCenter: parent.verticalCenter
            background: Item {}
            placeholderText: sheet.controller ? sheet.controller.hintText : ""
            placeholderTextColor: Theme.color(ColorKey.Hint)
            color: Theme.color(ColorKey.PrimaryText)
            font.family: "Montserrat"
            font.pixelSize: 15
            focus: true
            text: sheet.controller ? sheet.controller.searchText : ""
            onTextEdited: sheet.controller.onTextChanged(text)
            Component.onCompleted: forceActiveFocus()
        }

        Item {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: addControl.visible ? addControl.width : 40
            height: 40
            BusyIndicator {
                objectName: "multiSheetLoading"
                anchors.centerIn: parent
                width: 20
                height: 20
                running: visible
                visible: sheet.controller !== null && sheet.controller.isLoading
            }
            ClearWidget {
                objectName: "multiSheetClear"
                anchors.centerIn: parent
                visible: sheet.controller !== null && sheet.controller.showClear
                clearAction: function() { sheet.controller.clearButton() }
            }
            Row {
                TabStop.onActivated: sheet.controller.addLabel()
                id: addControl
                objectName: "multiSheetAdd"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                visible: sheet.controller !== null && sheet.controller.showAdd
                KestronaSvgIcon { width: 18; height: 18; name: "addSVG"; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: L.text("add", "Add")
                    textFormat: Text.PlainText
                    font.family: "Montserrat"
                    font.pixelSize: 14
                    font.weight: 500
                    color: Theme.color(ColorKey.AccentColor)
                }
                TapHandler { onTapped: sheet.controller.addLabel() }
            }
        }
    }

    Rectangle {
        id: divider
        anchors.top: searchRow.bottom
        width: parent.width
        height: 1
        color: Theme.color(ColorKey.SelectedChip)
    }

    AppListView {
        id: list
        objectName: "multiSheetList"
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: sheet.controller ? sheet.controller.rows : null
        ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
        footer: Item { width: 1; height: 40 }

        delegate: Item {
            TabStop.onActivated: sheet.controller.tapRow(rowItem.index)
            TabStop.enabled: rowItem.kind !== "header"
            TabStop.arrows: true
            id: rowItem
            required property int index
            required property string kind
            required property string text
            required property string iconUrl
            required property bool updateUrl
            required property bool ticked

            objectName: (kind === "selectAll" ? "multiSheetSelectAll"
                         : kind === "header" ? "multiSheetHeader_" : "multiSheetRow_") + (kind === "selectAll" ? "" : index)
            width: ListView.view.width
            height: kind === "header" ? header.implicitHeight + 10 + 12
                                      : Math.max(40, (kind === "row" ? candidate.implicitHeight : selectAllText.implicitHeight) + 20)

            Text {
                id: header
                visible: rowItem.kind === "header"
                x: 16
                y: 12
                width: parent.width - 32
                text: rowItem.text
                textFormat: Text.PlainText
                font.family: "Montserrat"
                font.pixelSize: 15
                font.weight: Font.Bold
                color: Theme.color(ColorKey.PrimaryText)
            }

            Row {
                visible: rowItem.kind !== "header"
                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                MultiBoxTickBox {
                    objectName: "multiSheetTick"
                    anchors.verticalCenter: parent.verticalCenter
                    ticked: rowItem.kind === "selectAll" ? sheet.controller.selectAllTicked : rowItem.ticked
                }
                Text {
                    id: selectAllText
                    visible: rowItem.kind === "selectAll"
                    anchors.verticalCenter: parent.verticalCenter
                    text: sheet.controller ? sheet.controller.selectAllLabel : ""
                    textFormat: Text.PlainText
                    font.family: "Montserrat"
                    font.pixelSize: 16
                    font.weight: 500
                    color: Theme.color(ColorKey.PrimaryText)
                }
                ImageTextRow {
                    id: candidate
                    visible: rowItem.kind === "row"
                    width: parent.width - 32
                    anchors.verticalCenter: parent.verticalCenter
                    label: rowItem.text
                    imageUrl: rowItem.iconUrl
                    updateUrl: rowItem.updateUrl
                    iconSize: 20
                    maxLableLines: 10
                    lableTextOverflow: Text.ElideRight
                }
            }

            MouseArea {
                anchors.fill: parent
                enabled: rowItem.kind !== "header"
                onClicked: sheet.controller.tapRow(rowItem.index)
            }
        }
    }
}
