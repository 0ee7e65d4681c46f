import QtQuick
import QtQuick.Controls
import Orvane

// One object schema's object types as a tree (expanded at first), shown as
// the home page; a search over the types (matches folded) with the
// workspace's hits below, the object form in this schema, the QR scanner,
// the Advanced AQL sheet within the schema, and back to the schemas list.
Rectangle {
    id: screen
    objectName: "objecttypesListScreen"

    property string schemaJson
    property string workspaceId

    readonly property var listBloc: BlocRegistry.objecttypesListBloc
    readonly property var st: listBloc.state
    readonly property bool loaded: st.kind === "ObjecttypesListLoaded"
    readonly property var schema: schemaJson ? JSON.parse(schemaJson) : ({})
    property bool isSearching: false
    readonly property bool searchTextEmpty: searchBar.text.length === 0
    readonly property var rows: loaded ? (st.objecttypes || []) : []

    color: "white"

    function start() { listBloc.getSchemaObjectTypes(workspaceId, schemaJson) }
    function openAqlSheet() {
        AnalyticsManager.logEvent("assetsAdvancedAqlBottomSheet")
        aqlSheet.open()
    }

    Component.onCompleted: {
        AssetsHomePages.saveSingleSchema(schemaJson, workspaceId)
        Qt.callLater(start) // after the first frame
    }

    // ---- the app bar ----
    Item {
        id: appBar
        width: parent.width
        height: 56

        ToolButton {
            id: backButton
            objectName: "objecttypesBack"
            visible: !screen.isSearching
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            onClicked: AssetsHomePages.backToSchemas()
            Text {
                anchors.centerIn: parent
                text: "arrow_back"
                font.family: "Material Icons"
                font.pixelSize: 24
                color: Theme.color(ColorKey.PrimaryText)
            }
        }
        Item {
            TabStop.onActivated: BlocRegistry.homeScreenBloc.showHomeBottomSheet(screen)
            objectName: "objecttypesTitleBox"
            visible: !screen.isSearching
            anchors.left: backButton.right
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(titleRow.implicitWidth, actions.x - x - 8)
            height: 40
            clip: true
            Row {
                id: titleRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    objectName: "objecttypesTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: screen.schema.name || L.text("objectTypes", "Object types")
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    color: Theme.color(ColorKey.PrimaryText)
                }
                HomeBottomSheetIcon { anchors.verticalCenter: parent.verticalCenter }
            }
            TapHandler { onTapped: BlocRegistry.homeScreenBloc.showHomeBottomSheet(screen) }
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: screen.isSearching ? 0 : 10
            anchors.verticalCenter: parent.verticalCenter
            ToolButton {
                objectName: "objecttypesCreate"
                visible: screen.loaded && !screen.isSearching
                width: 44
                height: 44
                onClicked: AssetsHomePages.navigateToObjectCreate(screen.workspaceId, screen.schemaJson, "")
                Text {
                    anchors.centerIn: parent
                    text: "add_box"
                    font.family: "Material Icons"
                    font.pixelSize: 24
                    color: Theme.color(ColorKey.PrimaryText)
                }
            }
            ToolButton {
                objectName: "objecttypesQr"
                visible: screen.loaded && !screen.isSearching
                width: 44
                height: 44
                ToolTip.text: L.text("scanQrCode", "scan qr code")
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.timeout: 4000
                onClicked: AssetsHomePages.openQrScanner()
                Text {
                    anchors.centerIn: parent
                    text: "qr_code"
                    font.family: "Material Icons"
                    font.pixelSize: 24
                    color: Theme.color(ColorKey.PrimaryText)
                }
            }
            AnimSearchBar {
                id: searchBar
                objectName: "objecttypesSearch"
                visible: screen.loaded || screen.isSearching
                openWidth: Math.max(200, screen.width - 16)
                width: open ? openWidth : 48
                animationDurationMs: 0
                debounceChanges: true
                hintText: L.text("startSearching", "Start Searching...")
                closeIcon: screen.searchTextEmpty ? filterIcon : clearIcon
                onOpened: {
                    AnalyticsManager.logEvent("objectTypesSearchButton")
                    screen.isSearching = true
                }
                onClosed: {
                    screen.isSearching = false
                    searchBar.text = ""
                    screen.listBloc.clearSearchText()
                }
                onChanged: (text) => {
                    if (text.length > 0)
                        screen.listBloc.searchText(text)
                    else
                        screen.listBloc.clearSearchText()
                }
                onCloseIconTap: {
                    if (!screen.searchTextEmpty) {
                        searchBar.text = ""
                        screen.listBloc.clearSearchText()
                    } else {
                        screen.openAqlSheet()
                    }
                }
            }
        }
    }

    // ---- the body ----
    Item {
        id: body
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        BusyIndicator {
            objectName: "objecttypesLoading"
            anchors.centerIn: parent
            visible: screen.st.kind === "ObjecttypesListLoading"
            running: visible
        }

        // The error view and the empty view; pulling down loads again.
        Flickable {
            objectName: "objecttypesMessageView"
            visible: screen.st.kind === "ObjecttypesListLoadingError"
                     || (screen.loaded && screen.rows.length === 0 && screen.st.hasSection !== true)
            anchors.fill: parent
            contentHeight: Math.max(height + 1, messageColumn.implicitHeight)
            boundsBehavior: Flickable.DragOverBounds
            onDragEnded: if (contentY < -60) screen.start()
            Column {
                id: messageColumn
                width: parent.width
                spacing: 12
                Item { width: 1; height: screen.height * 0.08 }
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: screen.height * 0.25
                    fillMode: Image.PreserveAspectFit
                    source: PageElements.assetUrl("assets/svg/objects_list_empty_state.svg")
                    sourceSize.height: height
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "objecttypesMessage"
                    width: parent.width - 48
                    x: 24
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: screen.st.kind === "ObjecttypesListLoadingError" ? (screen.st.message || "")
                                                                          : "No object types to display"
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    color: Theme.color(ColorKey.GrayText)
                }
                Button {
                    objectName: "objecttypesRetry"
                    visible: screen.st.kind === "ObjecttypesListLoadingError"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: L.text("retry", "Retry")
                    onClicked: screen.start()
                }
            }
        }

        // The tree: scrolls both ways, every type expanded at first.
        Flickable {
            id: treeScroll
            objectName: "objecttypesTree"
            visible: screen.loaded && screen.rows.length > 0 && screen.st.isSearch !== true
            anchors.fill: parent
            anchors.leftMargin: 12
            contentWidth: Math.max(width, treeList.width)
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }
            AppListView {
                id: treeList
                objectName: "objecttypesTreeList"
                width: screen.width * 0.9
                height: treeScroll.height
                clip: true
                boundsBehavior: Flickable.DragOverBounds
                model: treeScroll.visible ? screen.rows : []
                onDragEnded: if (contentY - originY < -60) screen.start()
                delegate: ObjecttypeWidget {
                    required property var modelData
                    width: screen.width * 0.9
                    row: modelData
                    workspaceId: screen.workspaceId
                    schemaJson: screen.schemaJson
                    initiallyExpanded: true
                }
            }
        }

        // A search: the matches folded, then the workspace's hits.
        AppListView {
            id: matches
            objectName: "objecttypesMatches"
            visible: screen.loaded && screen.st.isSearch === true && (screen.rows.length > 0 || screen.st.hasSection === true)
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            clip: true
            model: visible ? screen.rows : []
            delegate: ObjecttypeWidget {
                required property var modelData
                width: matches.width
                row: modelData
                workspaceId: screen.workspaceId
                schemaJson: screen.schemaJson
                initiallyExpanded: false
            }
            footer: Loader {
                active: screen.st.hasSection === true
                visible: active
                width: matches.width
                sourceComponent: OthersSection {
                    width: matches.width
                    sectionData: screen.st.othersSection || ({})
                }
            }
        }
    }

    Component {
        id: filterIcon
        SvgPicture {
            objectName: "objecttypesFilterIcon"
            width: 20
            height: 20
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M3 6h18v2H3zM6 11h12v2H6zM10 16h4v2h-4z" fill="#000"/></svg>'
            tint: Theme.color(ColorKey.PrimaryText)
        }
    }
    Component {
        id: clearIcon
        Text {
            objectName: "objecttypesClearIcon"
            text: "close"
            font.family: "Material Icons"
            font.pixelSize: 20
            color: Theme.color(ColorKey.PrimaryText)
        }
    }

    SlidingSheet {
        id: aqlSheet
        objectName: "advancedAqlSheet"
        snaps: [0.27, 1.0]
        content: Component {
            Item {
                FilterSheetDialog {
                    width: parent.width
                    height: Math.max(implicitHeight, screen.height / 4)
                    labelText: L.text("advancedAql", "Advanced AQL")
                    workspaceId: screen.workspaceId
                    opensNewList: true
                    schemaJson: screen.schemaJson
                    onDone: aqlSheet.close()
                }
            }
        }
    }
}
