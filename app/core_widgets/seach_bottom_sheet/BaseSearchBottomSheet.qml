import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Orvane

// The single-choice search sheet: a back arrow, the search input and, at its
// end, the loading indicator or the clear button; a thin divider; then the
// candidates, with bold section headers where the layout has them. A desktop
// has no on-screen keyboard, so the sheet takes its content's height, between
// a fifth of the window (plus 40) and nine tenths of it.
Item {
    id: sheet
    objectName: "baseSearchBottomSheet"

    property BaseSearchSheetController controller

    readonly property real windowHeight: Window.height > 0 ? Window.height : 720
    readonly property real minHeight: windowHeight / 5 + 40
    readonly property real maxHeight: windowHeight * 0.9 - 50
    readonly property alias list: list

    implicitWidth: 640
    implicitHeight: Math.max(minHeight, Math.min(maxHeight, searchRow.height + 1 + list.contentHeight + 8))
    height: implicitHeight

    Component.onCompleted: if (controller) controller.attachView(sheet)

    Item {
        id: searchRow
        width: parent.width
        height: 56

        CustomIconButton {
            id: backButton
            objectName: "searchSheetBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            size: 20
            // The arrow glyph points down; turned, it points back.
            KestronaSvgIcon { anchors.fill: parent; name: "actionBarArrowSVG"; rotation: 90 }
            onTapDown: sheet.controller.back()
        }

        TextField {
            id: input
            objectName: "searchSheetInput"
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
            text: sheet.controller ? sheet.controller.controller.text : ""
            onTextEdited: sheet.controller.onTextChanged(text)
            // Enter runs the search at once with the text as it stands.
            onAccepted: sheet.controller.onTextChanged(text)
            Component.onCompleted: forceActiveFocus()
        }

        Item {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            BusyIndicator {
                objectName: "searchSheetLoading"
                anchors.centerIn: parent
                width: 20
                height: 20
                running: visible
                visible: sheet.controller !== null && sheet.controller.isLoading
            }
            ClearWidget {
                objectName: "searchSheetClear"
                anchors.centerIn: parent
                visible: sheet.controller !== null && sheet.controller.showClear
                clearAction: function() { sheet.controller.clearButton() }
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
        objectName: "searchSheetList"
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: sheet.controller ? sheet.controller.rows : null
        ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

        delegate: Item {
            TabStop.onActivated: sheet.controller.tapRow(rowItem.index)
            TabStop.enabled: rowItem.tappable
            TabStop.arrows: true
            id: rowItem
            required property int index
            required property bool isHeader
            required property string text
            required property string iconUrl
            required property bool hidden
            required property int maxLines
            required property bool elide
            required property int iconSize
            required property string fallback
            required property bool tappable

            objectName: (isHeader ? "searchSheetHeader_" : "searchSheetRow_") + index
            width: ListView.view.width
            height: hidden ? 0 : (isHeader ? header.implicitHeight + 16 : candidate.implicitHeight + 20)
            visible: !hidden

            Text {
                id: header
                visible: rowItem.isHeader
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32
                text: rowItem.text
                textFormat: Text.PlainText
                font.family: "Montserrat"
                font.pixelSize: 14
                font.weight: Font.Bold
                color: Theme.color(ColorKey.PrimaryText)
            }

            ImageTextRow {
                id: candidate
                objectName: "searchSheetRowImage"
                visible: !rowItem.isHeader
                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                label: rowItem.text
                imageUrl: rowItem.iconUrl
                iconSize: rowItem.iconSize
                maxLableLines: rowItem.maxLines
                lableTextOverflow: rowItem.elide ? Text.ElideRight : Text.ElideNone
                // The row's own picture while its icon loads or when it fails:
                // Assets items and issue types have theirs, the rest the row's default.
                errorSvg: rowItem.fallback === "item" ? "defaultItemSVG"
                          : rowItem.fallback === "issueType" ? "defaultIssueTypeSVG"
                          : "projectsSVG"
            }

            MouseArea {
                anchors.fill: parent
                enabled: rowItem.tappable
                onClicked: sheet.controller.tapRow(rowItem.index)
            }
        }
    }
}
