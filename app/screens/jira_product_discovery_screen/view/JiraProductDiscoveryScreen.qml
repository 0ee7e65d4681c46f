import QtQuick
import QtQuick.Controls
import Orvane

// The page of one Product Discovery project: the project's avatar, the view's
// emoji and name, the chips and the search box over the ideas of the current
// view, as a table on wide windows and as cards or groups on narrow ones.
// Every screen makes its own bloc; JpdScreenController holds the decisions.
Rectangle {
    id: screen
    objectName: "jiraProductDiscoveryScreen"

    property var projectId: 0
    property var projectTitle
    // The window the layout is chosen from (tests set their own).
    property real windowWidth: Window.width
    property real windowHeight: Window.height
    // Slots the view picker fills (the button beside the title, the options button).
    property Component viewPickerButton: jpdBloc.viewPicker.filled ? viewPickerButtonComponent : null
    property Component optionsButton: jpdBloc.viewPicker.filled ? projectMenuButtonComponent : null

    readonly property alias controller: jpdController
    readonly property alias bloc: jpdBloc
    readonly property bool wide: jpdController.wide

    color: Theme.color(ColorKey.Background)
    focus: true
    LayoutMirroring.enabled: AppBlocValues.isRightToLeft
    LayoutMirroring.childrenInherit: true

    JiraProductDiscoveryBloc { id: jpdBloc }

    JpdScreenController {
        id: jpdController
        bloc: jpdBloc
        projectId: Number(screen.projectId)
        projectTitle: screen.projectTitle
        windowWidth: screen.windowWidth
        windowHeight: screen.windowHeight
        onSearchFocusDropped: screen.forceActiveFocus()
    }

    // The wide layout leaves for the project list on a system back.
    Keys.onBackPressed: event => { if (screen.wide) { jpdController.navigateToProjectsScreen(); event.accepted = true } }

    // ---- the app bar ----
    Item {
        id: appBar
        objectName: "jpdAppBar"
        width: parent.width
        height: toolbar.height + (jpdController.projectLoaded ? 60 : 0)

        Item {
            id: toolbar
            width: parent.width
            height: screen.wide ? 80 : 56

            Row {
                id: titleRow
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.right: actions.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0

                ToolButton {
                    objectName: "jpdBackButton"
                    visible: screen.wide || jpdController.loaded
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 44
                    onClicked: jpdController.navigateToProjectsScreen()
                    Text {
                        anchors.centerIn: parent
                        text: "arrow_back"
                        font.family: "Material Icons"
                        font.pixelSize: 24
                        color: Theme.color(ColorKey.PrimaryText)
                        transform: Scale { origin.x: 12; xScale: AppBlocValues.isRightToLeft ? -1 : 1 }
                    }
                }
                // Wide: the avatar (or the lamp before the project loaded) and two lines.
                Item {
                    visible: screen.wide
                    width: visible ? (jpdController.loaded ? 41 : 50) : 0
                    height: 50
                    anchors.verticalCenter: parent.verticalCenter
                    Image {
                        objectName: "jpdProjectAvatar"
                        visible: jpdController.loaded
                        width: 41
                        height: 41
                        anchors.centerIn: parent
                        source: jpdController.loaded
                                ? SiteImages.source(jpdController.projectAvatarUrl + "?format=png", {circle: false, cover: true, updateUrl: false})
                                : ""
                        sourceSize: Qt.size(82, 82)
                    }
                    KestronaSvgIcon {
                        objectName: "jpdProjectLamp"
                        visible: !jpdController.loaded
                        anchors.fill: parent
                        name: "projectsSVG"
                    }
                }
                Item { visible: screen.wide; width: 10; height: 1 }
                Column {
                    visible: screen.wide
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        textFormat: Text.PlainText
                        objectName: "jpdWideTitle"
                        width: Math.min(implicitWidth, Math.max(0, titleRow.width - 160))
                        text: jpdController.wideTitle
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: "Montserrat"
                        font.pixelSize: 18
                        font.bold: true
                        color: Theme.color(ColorKey.PrimaryText)
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "jpdProjectTitle"
                        width: Math.min(implicitWidth, Math.max(0, titleRow.width - 160))
                        text: jpdController.projectTitleText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: "Montserrat"
                        font.pixelSize: 16
                        color: Theme.color(ColorKey.GrayText)
                    }
                }
                // Narrow: one line.
                Text {
                    textFormat: Text.PlainText
                    objectName: "jpdNarrowTitle"
                    visible: !screen.wide
                    anchors.verticalCenter: parent.verticalCenter
                    width: visible ? Math.min(implicitWidth, titleRow.width - 100) : 0
                    leftPadding: jpdController.loaded ? 0 : 12
                    text: jpdController.narrowTitle
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: "Montserrat"
                    font.pixelSize: 20
                    color: Theme.color(ColorKey.PrimaryText)
                }
                Loader {
                    objectName: "jpdViewPickerSlot"
                    visible: screen.wide || jpdController.loaded
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: screen.viewPickerButton
                }
            }

            Row {
                id: actions
                objectName: "jpdAppBarActions"
                visible: jpdController.projectLoaded
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                ToolButton {
                    objectName: "jpdAutoSaveButton"
                    visible: jpdController.canManageViews
                    width: 40
                    height: 40
                    onClicked: jpdController.toggleAutoSave()
                    Text {
                        textFormat: Text.PlainText
                        objectName: "jpdAutoSaveIcon"
                        anchors.centerIn: parent
                        text: jpdController.autoSaveEnabled ? "sync" : "sync_disabled"
                        font.family: "Material Icons"
                        font.pixelSize: 24
                        color: jpdController.autoSaveEnabled ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.GrayText)
                    }
                }
                Loader {
                    objectName: "jpdOptionsSlot"
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: screen.optionsButton
                }
            }
        }

        // The chips and the search box.
        Flickable {
            id: chipBar
            objectName: "jpdChipBar"
            visible: jpdController.projectLoaded
            anchors.top: toolbar.bottom
            x: 10
            width: parent.width - 10
            height: 50
            contentWidth: chipRow.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: chipRow
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: jpdController.chips
                    JPDFilterChip {
                        required property var modelData
                        required property int index
                        objectName: "jpdChip_" + index
                        anchors.verticalCenter: parent.verticalCenter
                        label: modelData.label
                        selected: modelData.selected
                        arrow: modelData.arrow
                        primary: modelData.primary
                        disabled: modelData.disabled
                        maxLabelWidth: modelData.maxWidth
                        count: modelData.count
                        icon: modelData.icon
                        onTapped: jpdController.tapChip(index)
                    }
                }
                CreateTextInput {
                    id: searchBox
                    objectName: "jpdSearchBox"
                    width: 200
                    height: 44.5
                    anchors.verticalCenter: parent.verticalCenter
                    leftMargin: 0
                    rightMargin: 0
                    padding: 10
                    maxLines: 1
                    hintText: L.text("startSearching", "Start Searching...")
                    textEditingController: jpdController.searchController
                    onChanged: text => jpdController.searchChanged(text)
                    onEmptyValue: jpdController.searchChanged("")
                }
            }
        }
    }

    // ---- the body ----
    Item {
        id: body
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true

        LoadingState {
            anchors.fill: parent
            visible: !jpdController.loaded
        }

        // Wide: the table, scrolling both ways.
        Flickable {
            id: tableArea
            objectName: "jpdTableArea"
            visible: screen.wide && jpdController.loaded
            anchors.fill: parent
            contentWidth: tableContent.width + 8 + 300
            contentHeight: tableContent.height + 20
            flickableDirection: Flickable.HorizontalAndVerticalFlick
            boundsBehavior: Flickable.DragOverBounds
            onDragEnded: if (contentY < -70) jpdController.refresh()
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }

            // The first column (the summary) stays at the start while the others
            // scroll sideways under it, so a row keeps naming its idea.
            readonly property real frozenShift: AppBlocValues.isRightToLeft ? 0 : Math.max(0, contentX)
            // The start margin stays clear of the columns passing under the summary.
            Rectangle {
                visible: tableArea.frozenShift > 0
                x: tableArea.contentX
                z: 2
                width: tableContent.x
                height: tableContent.height
                color: "white"
            }

            Item {
                id: tableContent
                // 8 on the start side, 300 on the end side.
                x: AppBlocValues.isRightToLeft ? 300 : 8
                width: jpdController.grouped ? groupedTable.width : (jpdController.cards.count > 0 ? flatTable.width : tableArea.width - 16)
                height: jpdController.grouped ? groupedTable.height : (jpdController.cards.count > 0 ? flatTable.height : tableArea.height)

                // Grouped: the header table, then every group.
                Column {
                    id: groupedTable
                    objectName: "jpdGroupedTable"
                    visible: jpdController.grouped
                    Row {
                        Repeater {
                            model: jpdController.grouped ? jpdController.columns : []
                            JpdColumnTitle {
                                required property var modelData
                                required property int index
                                column: modelData
                                columnWidth: index === 0 ? 304 : 150
                                nameMaxWidth: 115
                            }
                        }
                    }
                    Repeater {
                        model: screen.wide ? jpdController.groups : null
                        GroupByContainer {
                            required property var model
                            group: model
                            controller: jpdController
                        }
                    }
                }

                // Flat: one table, columns as wide as their widest cell.
                Column {
                    id: flatTable
                    objectName: "jpdFlatTable"
                    visible: !jpdController.grouped && jpdController.cards.count > 0
                    property var columnWidths: []
                    function measure() {
                        const widths = []
                        for (let c = 0; c < headerRepeater.count; ++c) {
                            const t = headerRepeater.itemAt(c)
                            widths.push(t ? t.contentWidth : 0)
                        }
                        for (let r = 0; r < rowsRepeater.count; ++r) {
                            const row = rowsRepeater.itemAt(r)
                            if (!row) continue
                            for (let c = 0; c < row.cellCount; ++c) {
                                const cell = row.cellAt(c)
                                if (cell && c < widths.length)
                                    widths[c] = Math.max(widths[c], cell.contentWidth + 16)
                            }
                        }
                        columnWidths = widths
                    }
                    Timer { id: measureTimer; interval: 0; onTriggered: flatTable.measure() }
                    Row {
                        Repeater {
                            id: headerRepeater
                            model: jpdController.grouped ? [] : jpdController.columns
                            JpdColumnTitle {
                                required property var modelData
                                required property int index
                                column: modelData
                                columnWidth: flatTable.columnWidths[index] || -1
                                z: index === 0 ? 1 : 0
                                transform: Translate { x: index === 0 ? tableArea.frozenShift : 0 }
                                onContentWidthChanged: measureTimer.restart()
                            }
                        }
                    }
                    Repeater {
                        id: rowsRepeater
                        model: screen.wide && !jpdController.grouped ? jpdController.cards : null
                        Row {
                            id: flatRow
                            required property var model
                            readonly property int cellCount: flatCells.count
                            function cellAt(i) { return flatCells.itemAt(i) }
                            readonly property real rowHeight: {
                                let h = 43
                                for (let i = 0; i < flatCells.count; ++i) {
                                    const it = flatCells.itemAt(i)
                                    if (it) h = Math.max(h, it.naturalHeight)
                                }
                                return h
                            }
                            Repeater {
                                id: flatCells
                                model: flatRow.model.tableCells
                                JpdTableCell {
                                    required property var modelData
                                    required property int index
                                    objectName: "jpdCell_" + (modelData.ideaKey || "") + "_" + (modelData.fieldKey || "")
                                    cell: modelData
                                    controller: jpdController
                                    columnWidth: flatTable.columnWidths[index] || -1
                                    rowHeight: flatRow.rowHeight
                                    z: index === 0 ? 1 : 0
                                    transform: Translate { x: index === 0 ? tableArea.frozenShift : 0 }
                                    onContentWidthChanged: measureTimer.restart()
                                }
                            }
                        }
                    }
                    Component.onCompleted: measureTimer.restart()
                }

                EmptyView {
                    visible: !jpdController.grouped && jpdController.cards.count === 0
                    width: tableArea.width - 16
                    height: tableArea.height
                }
            }
        }

        // Narrow: the groups or cards, and the position counter.
        AppListView {
            id: list
            objectName: "jpdList"
            visible: !screen.wide && jpdController.loaded
            anchors.fill: parent
            boundsBehavior: Flickable.DragOverBounds
            cacheBuffer: 0
            model: screen.wide ? 0 : (jpdController.grouped ? jpdController.groups.count : Math.max(1, jpdController.cards.count))
            footer: Item { width: 1; height: 30 }
            onDragEnded: if (contentY < originY - 70) jpdController.refresh()
            delegate: Loader {
                id: entry
                required property int index
                readonly property int revision: jpdController.revision
                width: list.width
                sourceComponent: jpdController.grouped ? groupEntry : (jpdController.cards.count > 0 ? cardEntry : emptyEntry)
                property var row: (revision, jpdController.grouped ? jpdController.groups.get(index) : jpdController.cards.get(index))
            }
            function reportPositions() {
                const positions = []
                const items = contentItem.children
                for (let i = 0; i < items.length; ++i) {
                    const it = items[i]
                    if (it.index === undefined || !it.visible)
                        continue
                    const top = (it.y - contentY) / Math.max(1, height)
                    const bottom = (it.y + it.height - contentY) / Math.max(1, height)
                    if (bottom > 0 && top < 1)
                        positions.push({index: it.index, leading: top})
                }
                jpdController.setVisiblePositions(positions)
            }
            onContentYChanged: Qt.callLater(reportPositions)
            onCountChanged: Qt.callLater(reportPositions)
            onHeightChanged: Qt.callLater(reportPositions)
            onContentHeightChanged: Qt.callLater(reportPositions)
        }
        Component {
            id: groupEntry
            GroupByContainer {
                group: parent ? parent.row : ({})
                controller: jpdController
            }
        }
        Component {
            id: cardEntry
            JiraProductDiscoveryCard {
                row: parent ? parent.row : ({})
                controller: jpdController
                cardWidth: list.width
            }
        }
        Component {
            id: emptyEntry
            EmptyView { width: list.width; height: list.height }
        }

        Rectangle {
            id: counter
            objectName: "jpdPositionCounter"
            visible: !screen.wide && jpdController.loaded
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 5
            width: Math.min(screen.width / 2, Math.max(60, counterText.implicitWidth + 16))
            height: Math.min(60, Math.max(22, counterText.implicitHeight + 6))
            radius: 10
            color: Theme.color(ColorKey.IssueListCounter)
            Rectangle { z: -1; x: 1; y: 2; width: parent.width; height: parent.height; radius: 10; color: "#33000000" }
            Text {
                textFormat: Text.PlainText
                id: counterText
                objectName: "jpdPositionCounterText"
                anchors.centerIn: parent
                text: jpdController.counterText
                font.family: "Montserrat"
                font.pixelSize: 12
                color: Theme.color(ColorKey.IssueListCounterText)
            }
        }
    }

    // The buttons the view picker fills the slots with.
    Component {
        id: viewPickerButtonComponent
        Item {
            TabStop.onActivated: jpdBloc.viewPicker.openPicker()
            objectName: "jpdViewPickerButton"
            width: 34
            height: 34
            Loader { anchors.centerIn: parent; source: "qrc:/Orvane/app_util/issue_actions/HomeBottomSheetIcon.qml" }
            TapHandler { onTapped: jpdBloc.viewPicker.openPicker() }
        }
    }
    Component {
        id: projectMenuButtonComponent
        CustomIconButton {
            id: menuButton
            objectName: "jpdProjectMenuButton"
            size: 24
            Text {
                text: "more_vert"
                font.family: "Material Icons"
                font.pixelSize: 24
                color: Theme.color(ColorKey.PrimaryText)
            }
            onTapDown: {
                const p = menuButton.mapToItem(null, menuButton.width / 2, menuButton.height)
                jpdBloc.viewPicker.openProjectMenu(p.x, p.y)
            }
        }
    }

    // The open sheet: a side panel or a bottom sheet.
    JpdSidePanelHost {
        anchors.fill: parent
        z: 100
        bloc: jpdBloc
    }

    // The idea details panel, over the board and the sheets.
    JpdIdeaDetailsPanel {
        anchors.fill: parent
        z: 110
        bloc: jpdBloc
        controller: jpdController
    }
}
