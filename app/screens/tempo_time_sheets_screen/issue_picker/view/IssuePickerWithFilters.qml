import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Orvane

// The issue field of the Tempo forms: the label, then a box showing the
// chosen issue or a placeholder. A tap opens the picker sheet from the
// bottom (stops at 60, 80 and 100 % of the window): a search row, the bar of
// issue groups and the issues of the chosen group, or the search results.
// On Data Center group rows carry a favourite star. Variants: "log", "plan"
// and "move" (see IssuePickerController).
Item {
    id: root
    objectName: "issuePickerWithFilters"

    property string variant: "log"
    property string label: L.text("issue", "Issue")
    property string placeholder: L.text("selectIssue", "Select issue")
    property var selectedIssue: ({})
    property TempoIssueGroups groups
    property bool rightToLeft: false

    signal selected(var value)
    signal cleared()

    readonly property alias controller: controller
    readonly property alias sheet: sheet

    implicitWidth: 320
    implicitHeight: column.implicitHeight

    IssuePickerController {
        id: controller
        variant: root.variant
        ownerIssue: root.selectedIssue || ({})
        groups: root.groups
        onPicked: value => {
            root.selected(value)
            sheet.close()
        }
        onCleared: root.cleared()
    }

    Column {
        id: column
        width: parent.width
        spacing: 10

        Row {
            spacing: 4
            Text {
                textFormat: Text.PlainText
                text: root.label
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.color(ColorKey.PrimaryColor)
            }
            Text {
                text: "*"
                font.pixelSize: 14
                color: Theme.color(ColorKey.RedColor)
            }
        }

        Rectangle {
            TabStop.onActivated: root.openSheet()
            id: box
            objectName: "issuePickerBox"
            width: parent.width
            height: 60
            radius: 6
            color: "#F4F5F7"

            MouseArea {
                objectName: "issuePickerOpen"
                anchors.fill: parent
                onClicked: root.openSheet()
            }

            Text {
                textFormat: Text.PlainText
                objectName: "issuePickerPlaceholder"
                visible: !controller.hasShownIssue
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: root.placeholder
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.color(ColorKey.LightGrayText)
            }
            KestronaSvgIcon {
                visible: !controller.hasShownIssue
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                name: "selectFieldRightIcon"
            }

            Row {
                visible: controller.hasShownIssue
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.right: shownClear.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                IssueIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    url: controller.shownIssue.iconUrl || ""
                    fallback: true
                    ctl: controller
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "issuePickerShownKey"
                    anchors.verticalCenter: parent.verticalCenter
                    text: controller.shownIssue.key || ""
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: true
                    color: Theme.color(ColorKey.PrimaryText)
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "issuePickerShownSummary"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, box.width - 160)
                    text: controller.shownIssue.summary || ""
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.color(ColorKey.SecondaryText)
                }
            }
            ToolButton {
                id: shownClear
                objectName: "issuePickerClear"
                visible: controller.hasShownIssue
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                text: "×"
                font.pixelSize: 18
                palette.buttonText: "grey"
                onClicked: controller.clear()
            }
        }
    }

    function openSheet() {
        controller.openSheet()
        searchInput.text = ""
        sheet.snap = 0.6
        sheet.open()
    }

    // An issue-type icon, 25 by 25, in a circle; an exclamation mark when it
    // does not load and `fallback` is set.
    component IssueIcon: Item {
        property string url
        property bool fallback: false
        property var ctl
        width: 25
        height: 25
        Image {
            id: picture
            anchors.fill: parent
            sourceSize: Qt.size(50, 50)
            source: parent.url.length && parent.ctl ? SiteImages.source(parent.ctl.iconSource(parent.url),
                                                          { circle: true, cover: true, updateUrl: false }) : ""
        }
        Text {
            visible: parent.fallback && (picture.status === Image.Error || !parent.url.length)
            anchors.centerIn: parent
            text: "!"
            font.bold: true
            color: Theme.color(ColorKey.RedColor)
        }
    }

    // One issue row: icon, key above summary, and on group rows of a Data
    // Center site a star at the end.
    component IssueRow: Item {
        TabStop.onActivated: row.ctl.pick(row.issue)
        id: row
        property var issue
        property bool star: false
        property bool groupRow: true
        property var ctl
        property string variant
        width: ListView.view ? ListView.view.width : parent.width
        height: (groupRow ? 45 : 42) + 15

        MouseArea {
            objectName: "issuePickerRow_" + (row.issue.key || "")
            anchors.fill: parent
            onClicked: row.ctl.pick(row.issue)
        }
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: starButton.left
            height: row.height - 15
            spacing: 10
            IssueIcon {
                anchors.verticalCenter: parent.verticalCenter
                url: row.issue.iconUrl || ""
                fallback: row.groupRow && row.variant === "log"
                ctl: row.ctl
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 40
                Text {
                    textFormat: Text.PlainText
                    text: row.issue.key || ""
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: true
                    color: Theme.color(ColorKey.PrimaryText)
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: row.issue.summary || ""
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: Theme.color(ColorKey.SecondaryText)
                }
            }
        }
        ToolButton {
            id: starButton
            objectName: "issuePickerStar_" + (row.issue.key || "")
            visible: row.star
            width: visible ? 40 : 0
            height: 40
            anchors.right: parent.right
            anchors.rightMargin: 8
            y: (row.height - 15 - height) / 2
            // Re-read when the favourites change.
            readonly property bool filled: row.ctl.groupNames && row.ctl.isFavorite(row.issue.key || "")
            text: filled ? "★" : "☆"
            font.pixelSize: 22
            palette.buttonText: Theme.color(ColorKey.YellowColor)
            onClicked: row.ctl.toggleFavorite(row.issue)
        }
    }

    Drawer {
        id: sheet
        objectName: "issuePickerSheet"
        parent: Overlay.overlay
        edge: Qt.BottomEdge
        modal: true
        dim: true
        interactive: true
        width: parent ? parent.width : 0
        property real snap: 0.6
        readonly property real windowHeight: parent ? parent.height : 720
        height: Math.max(windowHeight * 0.2, Math.min(windowHeight * snap, windowHeight))
        background: Rectangle { color: "white"; radius: 16 }
        onClosed: searchInput.focus = false

        contentItem: Item {
            // The drag handle: dragging it moves between the stops.
            Item {
                id: handle
                objectName: "issuePickerHandle"
                width: parent.width
                height: 40
                Rectangle {
                    anchors.centerIn: parent
                    width: 40
                    height: 8
                    radius: 4
                    color: "black"
                }
                // keyboard: dragging the panel's height is the pointer's; every control in it is reached by Tab
                MouseArea {
                    anchors.fill: parent
                    property real startY: 0
                    onPressed: mouse => startY = mouse.y
                    onReleased: mouse => {
                        const moved = (startY - mouse.y) / sheet.windowHeight
                        const stops = [0.6, 0.8, 1.0]
                        const wanted = sheet.snap + moved
                        if (wanted < 0.45) { sheet.close(); return }
                        let best = stops[0]
                        for (const s of stops) if (Math.abs(s - wanted) < Math.abs(best - wanted)) best = s
                        sheet.snap = best
                    }
                }
            }

            Item {
                id: searchRow
                anchors.top: handle.bottom
                width: parent.width
                height: 48
                ToolButton {
                    id: back
                    objectName: "issuePickerBack"
                    anchors.left: parent.left
                    anchors.leftMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    text: "←"
                    font.pixelSize: Math.min(root.Window.width, root.Window.height) > 600 ? 26 : 20
                    onClicked: sheet.close()
                }
                TextField {
                    id: searchInput
                    objectName: "issuePickerSearch"
                    anchors.left: back.right
                    anchors.right: trailing.left
                    anchors.verticalCenter: parent.verticalCenter
                    background: Item {}
                    placeholderText: L.text("startTypingHere", "Start typing here")
                    placeholderTextColor: Theme.color(ColorKey.Hint)
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    onTextEdited: controller.search(text)
                    // Enter runs the search at once with the text as it stands.
                    onAccepted: controller.search(text)
                }
                Item {
                    id: trailing
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    width: 36
                    height: 36
                    anchors.verticalCenter: parent.verticalCenter
                    BusyIndicator {
                        objectName: "issuePickerBusy"
                        anchors.fill: parent
                        visible: controller.busy
                        running: visible
                    }
                    ToolButton {
                        objectName: "issuePickerSearchClear"
                        anchors.fill: parent
                        visible: !controller.busy
                        text: "×"
                        font.pixelSize: 18
                        palette.buttonText: "grey"
                        onClicked: {
                            searchInput.text = ""
                            controller.clearSearch()
                        }
                    }
                }
            }

            // The group bar.
            Rectangle {
                id: bar
                objectName: "issuePickerGroupBar"
                anchors.top: searchRow.bottom
                width: parent.width
                height: 40
                border.color: "#DFE1E6"
                border.width: 1
                radius: 20
                clip: true
                AppListView {
                    id: chips
                    anchors.fill: parent
                    orientation: ListView.Horizontal
                    interactive: contentWidth > width
                    model: controller.groupNames
                    delegate: Rectangle {
                        TabStop.onActivated: controller.selectGroup(chip.index)
                        id: chip
                        required property string modelData
                        required property int index
                        objectName: "issuePickerChip_" + index
                        readonly property string ends: controller.roundEnds(index, chips.count, root.rightToLeft)
                        readonly property bool chosen: index === controller.selectedGroup
                        width: controller.chipWidth(bar.width, chips.count)
                        height: bar.height
                        color: chosen ? Theme.color(ColorKey.AccentColor) : "white"
                        radius: ends === "none" ? 0 : 20
                        // Square off the ends that are not round.
                        Rectangle {
                            visible: chip.ends === "left" || chip.ends === "right"
                            color: chip.color
                            width: chip.width / 2
                            height: chip.height
                            x: chip.ends === "left" ? chip.width / 2 : 0
                        }
                        Rectangle {
                            visible: chip.index < chips.count - 1
                            anchors.right: parent.right
                            width: 1
                            height: parent.height
                            color: "#DFE1E6"
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.fill: parent
                            anchors.margins: 6
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: chip.modelData
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: chip.chosen ? "white" : Theme.color(ColorKey.AccentColor)
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: controller.selectGroup(chip.index)
                        }
                    }
                }
            }

            Item {
                id: bodyArea
                anchors.top: bar.bottom
                anchors.topMargin: 15
                anchors.bottom: parent.bottom
                width: parent.width

                BusyIndicator {
                    anchors.centerIn: parent
                    visible: controller.body === "busy"
                    running: visible
                }
                Text {
                    objectName: "issuePickerNoIssues"
                    anchors.centerIn: parent
                    visible: controller.body === "empty"
                    text: L.text("noIssues", "No issues")
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.color(ColorKey.GrayText)
                }
                AppListView {
                    id: groupList
                    objectName: "issuePickerGroupList"
                    anchors.fill: parent
                    visible: controller.body === "group"
                    clip: true
                    model: visible ? controller.groupIssues : []
                    delegate: IssueRow {
                        required property var modelData
                        issue: modelData
                        star: controller.showStars
                        ctl: controller
                        variant: root.variant
                    }
                }
                Flickable {
                    objectName: "issuePickerSearchResults"
                    anchors.fill: parent
                    visible: controller.body === "search"
                    clip: true
                    contentHeight: results.implicitHeight
                    Column {
                        id: results
                        width: parent.width
                        Text {
                            objectName: "issuePickerHistoryHeader"
                            visible: root.variant !== "move" && controller.historyResults.length > 0
                            leftPadding: 16
                            bottomPadding: 8
                            text: L.text("historySearch", "History Search")
                            font.bold: true
                            font.family: Theme.fontFamily
                            color: Theme.color(ColorKey.AccentColor)
                        }
                        Repeater {
                            model: root.variant !== "move" ? controller.historyResults : []
                            delegate: IssueRow { required property var modelData; issue: modelData; groupRow: false; width: results.width; ctl: controller; variant: root.variant }
                        }
                        Text {
                            objectName: "issuePickerCurrentHeader"
                            visible: root.variant !== "move" && controller.currentResults.length > 0
                            leftPadding: 16
                            bottomPadding: 8
                            text: L.text("currentSearch", "Current Search")
                            font.bold: true
                            font.family: Theme.fontFamily
                            color: Theme.color(ColorKey.AccentColor)
                        }
                        Repeater {
                            model: root.variant !== "move" ? controller.currentResults : []
                            delegate: IssueRow { required property var modelData; issue: modelData; groupRow: false; width: results.width; ctl: controller; variant: root.variant }
                        }
                        Repeater {
                            model: root.variant === "move" ? controller.moveResults : []
                            delegate: IssueRow { required property var modelData; issue: modelData; groupRow: false; width: results.width; ctl: controller; variant: root.variant }
                        }
                    }
                }
            }
        }
        onOpened: searchInput.forceActiveFocus()
    }
}
