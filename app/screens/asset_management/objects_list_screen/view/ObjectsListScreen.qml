import QtQuick
import QtQuick.Controls
import Orvane

// An Assets objects list: the objects of one object type (filter chips under
// the title bar, further pages while scrolling), the result of an AQL query,
// or, without a schema, an object search. It is a home page or, opened from
// a search section, a pushed page whose back arrow closes it. Every screen
// makes its own bloc.
Rectangle {
    id: screen
    objectName: "objectsListScreen"

    // The schema and object type as their JSON texts ("" for none).
    property string schemaJson
    property string workspaceId
    property string objecttypeJson
    property string aql
    property bool showBackButton: false
    property bool pushedPage: false

    readonly property alias bloc: listBloc
    readonly property var st: listBloc.state
    readonly property bool loaded: st.kind === "ObjectsListLoaded"
    readonly property var schema: schemaJson ? JSON.parse(schemaJson) : null
    readonly property var objecttype: objecttypeJson ? JSON.parse(objecttypeJson) : null
    readonly property bool hasSchema: schema !== null
    readonly property string title: !hasSchema ? L.text("objectSearch", "Object Search")
                                               : (objecttype ? (objecttype.name || "") : (schema.name || ""))
    property bool searchMode: false
    readonly property bool searchTextEmpty: searchBar.text.length === 0
    // The schema each row opens its object with: the screen's, or an empty one.
    readonly property string rowSchemaJson: hasSchema ? schemaJson : "{}"
    // The AQL field, kept for every opening of the Advanced AQL sheet.
    property FieldModelHandle aqlModel: null

    color: "white"

    ObjectsListBloc { id: listBloc }

    function start() {
        listBloc.getInitialObjects(workspaceId, schemaJson, aql || "", objecttypeJson)
    }
    // Asks for the next page once the list is scrolled to half its extent.
    function checkPagination() {
        const extent = list.contentHeight - list.height
        if (listBloc.rows.count > 0 && extent > 0 && list.contentY - list.originY >= extent / 2)
            listBloc.pagination()
    }
    function openAqlSheet() {
        AnalyticsManager.logEvent("assetsAdvancedAqlBottomSheet")
        aqlSheet.open()
    }
    function onSuffixTap() {
        if (!hasSchema || !searchTextEmpty) {
            searchBar.text = ""
            listBloc.clearSearchText()
        } else {
            openAqlSheet()
        }
    }

    Component.onCompleted: {
        aqlModel = ObjectsListPages.aqlFieldModel(screen, L.text("advancedAql", "Advanced AQL"))
        ObjectsListPages.saveAsHomePage(schemaJson, workspaceId, objecttypeJson, aql || "", showBackButton)
        Qt.callLater(start) // after the first frame
    }

    // ---- the app bar ----
    Item {
        id: appBar
        objectName: "objectsListAppBar"
        width: parent.width
        height: 56 + (listBloc.showFilterChips ? 60 : 0)

        Item {
            id: toolbar
            width: parent.width
            height: 56

            ToolButton {
                id: backButton
                objectName: "objectsListBack"
                visible: !screen.searchMode
                x: 4
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                onClicked: ObjectsListPages.back(screen, screen.pushedPage, screen.schemaJson, screen.workspaceId)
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
                id: titleBox
                objectName: "objectsListTitleBox"
                visible: !screen.searchMode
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
                        objectName: "objectsListTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: screen.title
                        maximumLineCount: 1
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
                anchors.rightMargin: screen.searchMode ? 0 : 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0
                ToolButton {
                    objectName: "objectsListCreate"
                    visible: screen.hasSchema && screen.loaded && !screen.searchMode
                    width: 44
                    height: 44
                    onClicked: ObjectsListPages.openObjectCreate(screen.workspaceId, screen.schemaJson, screen.objecttypeJson)
                    Text {
                        anchors.centerIn: parent
                        text: "add_box"
                        font.family: "Material Icons"
                        font.pixelSize: 24
                        color: Theme.color(ColorKey.PrimaryText)
                    }
                }
                ToolButton {
                    objectName: "objectsListQr"
                    visible: screen.hasSchema && screen.loaded && !screen.searchMode
                    width: 44
                    height: 44
                    ToolTip.text: L.text("scanQrCode", "scan qr code")
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.timeout: 4000
                    onClicked: ObjectsListPages.openQrScanner()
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
                    objectName: "objectsListSearch"
                    visible: screen.loaded || screen.searchMode
                    openWidth: Math.max(200, screen.width - 16)
                    width: open ? openWidth : 48
                    animationDurationMs: 0
                    debounceChanges: true
                    hintText: L.text("startSearching", "Start Searching...")
                    hintColor: Qt.rgba(Theme.color(ColorKey.PrimaryText).r, Theme.color(ColorKey.PrimaryText).g,
                                       Theme.color(ColorKey.PrimaryText).b, 0.7)
                    closeIcon: screen.hasSchema && screen.searchTextEmpty ? filterIcon : clearIcon
                    onOpened: screen.searchMode = true
                    onClosed: {
                        screen.searchMode = false
                        if (searchBar.text.length > 0 || (listBloc.state.searchText || "").length > 0) {
                            searchBar.text = ""
                            listBloc.clearSearchText()
                        }
                    }
                    onChanged: (text) => listBloc.searchText(text)
                    onCloseIconTap: screen.onSuffixTap()
                }
            }
        }

        AppListView {
            id: chipStrip
            objectName: "objectsListChips"
            visible: listBloc.showFilterChips
            anchors.top: toolbar.bottom
            x: 8
            width: parent.width - 16
            height: 60
            orientation: ListView.Horizontal
            clip: true
            model: listBloc.filterChips
            delegate: ObjectFilterChip {
                required property var modelData
                required property int index
                objectName: "objectFilterChip_" + index
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                label: modelData.label
                selected: modelData.selected
                onTapped: listBloc.chipClicked(index)
            }
        }
    }

    // ---- the body ----
    Item {
        id: body
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        // Loading: a shimmering strip of chips over rows.
        Column {
            objectName: "objectsListSkeleton"
            visible: screen.st.kind === "ObjectsListLoading"
            x: 12
            y: 8
            spacing: 12
            property color tone: "#EFEFEF"
            SequentialAnimation on tone {
                running: screen.st.kind === "ObjectsListLoading"
                loops: Animation.Infinite
                ColorAnimation { to: "#E0DFDF"; duration: 750 }
                ColorAnimation { to: "#EFEFEF"; duration: 750 }
            }
            Row {
                spacing: 8
                Repeater {
                    model: 10
                    Rectangle { width: 70; height: 30; radius: 15; color: parent.parent.tone }
                }
            }
            Repeater {
                model: 10
                Row {
                    spacing: 10
                    Rectangle { width: 30; height: 30; radius: 4; color: parent.parent.tone }
                    Rectangle { width: body.width * 0.6; height: 16; radius: 4; anchors.verticalCenter: parent.verticalCenter; color: parent.parent.tone }
                }
            }
        }

        // Error: the picture and the message; pulling down tries again.
        Flickable {
            objectName: "objectsListError"
            visible: screen.st.kind === "ObjectsListLoadingError"
            anchors.fill: parent
            contentHeight: Math.max(height + 1, errorColumn.implicitHeight)
            boundsBehavior: Flickable.DragOverBounds
            onDragEnded: if (contentY < -60) screen.start()
            Column {
                id: errorColumn
                width: parent.width
                Item { width: 1; height: screen.height * 0.05 }
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: screen.height * 0.3
                    fillMode: Image.PreserveAspectFit
                    source: PageElements.assetUrl("assets/svg/objects_list_empty_state.svg")
                    sourceSize.height: height
                }
                Item { width: 1; height: screen.height * 0.05 }
                Text {
                    textFormat: Text.PlainText
                    objectName: "objectsListErrorMessage"
                    width: parent.width - 32
                    x: 16
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: screen.st.message || ""
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    color: Theme.color(ColorKey.GrayText)
                }
                Button {
                    objectName: "objectsListRetry"
                    visible: screen.st.kind === "ObjectsListLoadingError"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: L.text("retry", "Retry")
                    onClicked: screen.start()
                }
            }
        }

        // Loaded: the rows, the trailing ring, the empty view and the search section.
        AppListView {
            id: list
            objectName: "objectsList"
            visible: screen.loaded
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            model: screen.loaded ? listBloc.rows : null
            onContentYChanged: screen.checkPagination()
            onDragEnded: if (contentY - originY < -60) screen.start()
            delegate: ObjectWidget {
                required property var object
                width: list.width
                title: object.title
                objectKey: object.objectKey
                avatarUrl: object.avatarUrl
                objectJson: object.json
                schemaJson: screen.rowSchemaJson
                workspaceId: screen.workspaceId
            }
            footer: Column {
                width: list.width
                Item {
                    visible: screen.st.isLoadingMore === true && listBloc.rows.count > 0
                    width: parent.width
                    height: visible ? 36 : 0
                    BusyIndicator {
                        objectName: "objectsListMoreRing"
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        running: parent.visible
                    }
                }
                Loader {
                    objectName: "objectsListEmptySlot"
                    active: listBloc.rows.count === 0 && screen.st.hasSearchSection !== true
                    visible: active
                    width: parent.width
                    sourceComponent: emptyState
                }
                Loader {
                    active: screen.st.hasSearchSection === true
                    visible: active
                    width: parent.width
                    sourceComponent: OthersSection {
                        width: list.width
                        sectionData: screen.st.searchSection || ({})
                    }
                }
            }
        }
    }

    Component {
        id: emptyState
        Column {
            objectName: "objectsListEmpty"
            Item { width: 1; height: screen.height * 0.15 }
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                height: screen.height * 0.2
                fillMode: Image.PreserveAspectFit
                source: PageElements.assetUrl("assets/svg/objects_list_empty_state.svg")
                sourceSize.height: height
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: L.text("noObjectsFound", "No Objects Found")
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
                color: Theme.color(ColorKey.GrayText)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: L.text("objectsEmpty", "There are no objects to display")
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.color(ColorKey.LightGrayText)
            }
            Button {
                objectName: "objectsListCreateAnObject"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                text: L.text("createAnObject", "Create an object")
                onClicked: ObjectsListPages.openObjectCreate(screen.workspaceId, screen.schemaJson, screen.objecttypeJson)
            }
        }
    }

    Component {
        id: filterIcon
        SvgPicture {
            objectName: "objectsListFilterIcon"
            width: 20
            height: 20
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M3 6h18v2H3zM6 11h12v2H6zM10 16h4v2h-4z" fill="#000"/></svg>'
            tint: Theme.color(ColorKey.PrimaryText)
        }
    }
    Component {
        id: clearIcon
        Text {
            objectName: "objectsListClearIcon"
            text: "close"
            font.family: "Material Icons"
            font.pixelSize: 20
            color: Theme.color(ColorKey.PrimaryText)
        }
    }

    // The Advanced AQL sheet.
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
                    opensNewList: false
                    schemaJson: screen.schemaJson
                    objecttypeJson: screen.objecttypeJson
                    aql: screen.aql || ""
                    bloc: listBloc
                    fieldModel: screen.aqlModel
                    onCloseRequested: {
                        screen.searchMode = false
                        searchBar.closeBar()
                    }
                    onDone: aqlSheet.close()
                }
            }
        }
    }
}
