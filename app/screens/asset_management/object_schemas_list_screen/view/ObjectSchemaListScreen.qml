import QtQuick
import QtQuick.Controls
import Orvane

// The entry of the Assets browser, shown as the home page: the object schemas
// of the site's Assets workspace with their object counts, a search over them
// with the workspace's hits below, the object form, the QR scanner and the
// Advanced AQL sheet. A site without Assets gets a short explanation and a
// link to the guide.
Rectangle {
    id: screen
    objectName: "objectSchemaListScreen"

    readonly property var listBloc: BlocRegistry.objectSchemasListBloc
    readonly property var st: listBloc.state
    readonly property bool loaded: st.kind === "ObjectSchemasListLoaded"
    property bool isSearching: false
    readonly property bool searchTextEmpty: searchBar.text.length === 0

    color: "white"

    function start() { listBloc.getWorkspace() }
    function openAqlSheet() {
        AnalyticsManager.logEvent("assetsAdvancedAqlBottomSheet")
        aqlSheet.open()
    }

    Component.onCompleted: Qt.callLater(start) // after the first frame

    // ---- the app bar ----
    Item {
        id: appBar
        objectName: "objectSchemasAppBar"
        width: parent.width
        height: 56

        Item {
            TabStop.onActivated: BlocRegistry.homeScreenBloc.showHomeBottomSheet(screen)
            id: titleBox
            objectName: "objectSchemasTitleBox"
            visible: !screen.isSearching
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(titleRow.implicitWidth, actions.x - x - 8)
            height: 40
            clip: true
            Row {
                id: titleRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    objectName: "objectSchemasTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: L.text("objectSchemas", "Object Schemas")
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
                objectName: "objectSchemasCreate"
                visible: screen.loaded && !screen.isSearching
                width: 44
                height: 44
                onClicked: AssetsHomePages.navigateToObjectCreate(screen.st.workspaceId || "", "", "")
                Text {
                    anchors.centerIn: parent
                    text: "add_box"
                    font.family: "Material Icons"
                    font.pixelSize: 24
                    color: Theme.color(ColorKey.PrimaryText)
                }
            }
            ToolButton {
                objectName: "objectSchemasQr"
                visible: screen.loaded && !screen.isSearching
                width: 44
                height: 44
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
                objectName: "objectSchemasSearch"
                visible: screen.loaded || screen.isSearching
                openWidth: Math.max(200, screen.width - 16)
                width: open ? openWidth : 48
                animationDurationMs: 0
                debounceChanges: true
                hintText: L.text("startSearching", "Start Searching...")
                closeIcon: screen.searchTextEmpty ? filterIcon : clearIcon
                onOpened: {
                    AnalyticsManager.logEvent("objectSchemasSearchButton")
                    screen.isSearching = true
                }
                onClosed: {
                    screen.isSearching = false
                    searchBar.text = ""
                    screen.listBloc.clearSearchText()
                }
                onChanged: (text) => screen.listBloc.searchText(text)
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

        // Loading: ten shimmering rows.
        Column {
            objectName: "objectSchemasShimmer"
            visible: screen.st.kind === "ObjectSchemasListLoading"
            x: 16
            y: 8
            spacing: 15
            property color tone: "#EFEFEF"
            SequentialAnimation on tone {
                running: screen.st.kind === "ObjectSchemasListLoading"
                loops: Animation.Infinite
                ColorAnimation { to: "#E0DFDF"; duration: 750 }
                ColorAnimation { to: "#EFEFEF"; duration: 750 }
            }
            Repeater {
                model: 10
                Row {
                    spacing: 12
                    Rectangle { width: 48; height: 48; radius: 6; color: parent.parent.tone }
                    Rectangle { width: body.width * 0.6; height: 18; radius: 4; anchors.verticalCenter: parent.verticalCenter; color: parent.parent.tone }
                }
            }
        }

        // Not configured, and the error view: a picture and a text; pulling down tries again.
        Flickable {
            objectName: screen.st.kind === "AssetsConfigurationRequired" ? "assetsNotConfigured" : "objectSchemasError"
            visible: screen.st.kind === "AssetsConfigurationRequired" || screen.st.kind === "ObjectSchemasListLoadingError"
            anchors.fill: parent
            contentHeight: Math.max(height + 1, messageColumn.implicitHeight)
            boundsBehavior: Flickable.DragOverBounds
            onDragEnded: if (contentY < -60) screen.start()
            Column {
                id: messageColumn
                width: parent.width
                spacing: 12
                readonly property bool notConfigured: screen.st.kind === "AssetsConfigurationRequired"
                Item { width: 1; height: screen.height * 0.06 }
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: screen.height * 0.28
                    fillMode: Image.PreserveAspectFit
                    source: PageElements.assetUrl(messageColumn.notConfigured ? "assets/svg/configuration_requried.svg"
                                                                              : "assets/svg/objects_list_empty_state.svg")
                    sourceSize.height: height
                }
                Text {
                    objectName: "assetsNotConfiguredTitle"
                    visible: messageColumn.notConfigured
                    width: parent.width - 48
                    x: 24
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: L.text("assetsModuleNotEnabled", "Assets Module Not Enabled")
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.bold: true
                    color: Theme.color(ColorKey.PrimaryText)
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "objectSchemasMessage"
                    width: parent.width - 48
                    x: 24
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: messageColumn.notConfigured
                          ? L.text("assetsModuleNotEnabledDescription", "It seems the Assets module is not installed or enabled on your Jira instance.")
                          : (screen.st.message || "")
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    color: Theme.color(ColorKey.GrayText)
                }
                Button {
                    objectName: "objectSchemasRetry"
                    visible: screen.st.kind === "ObjectSchemasListLoadingError"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: L.text("retry", "Retry")
                    onClicked: screen.start()
                }
                Button {
                    objectName: "assetsLearnMore"
                    visible: messageColumn.notConfigured
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: L.text("learnMore", "Learn more")
                    onClicked: AssetsHomePages.learnMore()
                }
            }
        }

        // Loaded: the schema rows (or the empty view), then the search section.
        AppListView {
            id: list
            objectName: "objectSchemasList"
            visible: screen.loaded
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            model: screen.loaded ? (screen.st.schemas || []) : []
            onDragEnded: if (contentY - originY < -60) screen.start()
            delegate: Item {
                TabStop.onActivated: AssetsHomePages.openSchema(row.modelData.json, screen.st.workspaceId || "")
                id: row
                required property var modelData
                required property int index
                objectName: "objectSchemaRow_" + index
                width: list.width
                height: 64
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    SvgPicture {
                        width: 48
                        height: 48
                        svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48"><rect x="2" y="2" width="44" height="44" rx="8" fill="#E9F2FF"/><rect x="10" y="10" width="12" height="12" rx="2" fill="#1868DB"/><rect x="26" y="10" width="12" height="12" rx="2" fill="#579DFF"/><rect x="10" y="26" width="12" height="12" rx="2" fill="#579DFF"/><rect x="26" y="26" width="12" height="12" rx="2" fill="#1868DB"/></svg>'
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "objectSchemaRowTitle_" + row.index
                        anchors.verticalCenter: parent.verticalCenter
                        width: list.width - 48 - 12 - countText.width - 16
                        elide: Text.ElideRight
                        text: row.modelData.title
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        color: Theme.color(ColorKey.PrimaryText)
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    id: countText
                    objectName: "objectSchemaRowCount_" + row.index
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: (row.modelData.objectCount === undefined || row.modelData.objectCount === null ? "" : row.modelData.objectCount)
                          + " " + (row.modelData.objectCount === 1 ? L.text("Object", "Object") : L.text("Objects", "Objects"))
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.color(ColorKey.GrayText)
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#EEEEEE" }
                TapHandler {
                    onTapped: AssetsHomePages.openSchema(row.modelData.json, screen.st.workspaceId || "")
                }
            }
            footer: Column {
                width: list.width
                Column {
                    objectName: "objectSchemasEmpty"
                    visible: (screen.st.schemas || []).length === 0 && screen.st.hasSection !== true
                    width: parent.width
                    spacing: 12
                    Item { width: 1; height: screen.height * 0.1 }
                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: screen.height * 0.22
                        fillMode: Image.PreserveAspectFit
                        source: PageElements.assetUrl("assets/svg/objects_list_empty_state.svg")
                        sourceSize.height: height
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: L.text("objectSchemasEmpty", "No object schemas to display")
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        color: Theme.color(ColorKey.GrayText)
                    }
                }
                Loader {
                    active: screen.st.hasSection === true
                    visible: active
                    width: parent.width
                    sourceComponent: OthersSection {
                        width: list.width
                        sectionData: screen.st.othersSection || ({})
                    }
                }
            }
        }
    }

    Component {
        id: filterIcon
        SvgPicture {
            objectName: "objectSchemasFilterIcon"
            width: 20
            height: 20
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M3 6h18v2H3zM6 11h12v2H6zM10 16h4v2h-4z" fill="#000"/></svg>'
            tint: Theme.color(ColorKey.PrimaryText)
        }
    }
    Component {
        id: clearIcon
        Text {
            objectName: "objectSchemasClearIcon"
            text: "close"
            font.family: "Material Icons"
            font.pixelSize: 20
            color: Theme.color(ColorKey.PrimaryText)
        }
    }

    // The Advanced AQL sheet: its Search opens the AQL's objects list as the home page.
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
                    workspaceId: screen.st.workspaceId || ""
                    opensNewList: true
                    schemaJson: ""
                    onDone: aqlSheet.close()
                }
            }
        }
    }
}
