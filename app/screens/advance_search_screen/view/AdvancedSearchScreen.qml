import QtQuick
import QtQuick.Controls
import Orvane

// The search page of the home shell: the form and the free-JQL tab over the
// app-wide advanced search bloc, one search button for both, and on a screen
// wider than 640 the result of the last search beside the form.
Rectangle {
    id: screen
    objectName: "advancedSearchScreen"

    readonly property var bloc: BlocRegistry.advanceSearchBloc
    readonly property var st: bloc.state
    readonly property bool isDesktopLarge: bloc.isDesktopLarge(width)
    readonly property bool isDesktopSmall: width > 600 && width < 780
    // The form's share of the width (1: the form alone).
    readonly property real startShare: bloc.startShare(width)
    property int currentTab: 0
    // The form's JQL as of the last tab change.
    property string formJql: ""

    color: "white"

    function changeTab(index) {
        if (index === currentTab)
            return
        AnalyticsManager.logEvent(index === 0 ? "searchPageIssueSearchTab" : "searchPageAdvancedSearchTab")
        formJql = bloc.getProjectJql()
        currentTab = index
    }

    function runSearch() {
        const typed = jqlLoader.item ? jqlLoader.item.jqlText : ""
        bloc.search(currentTab, typed, isDesktopLarge, HomeShell.isWide(Window.width, Window.height))
    }

    Item {
        id: startPane
        objectName: "advancedSearchStartPane"
        width: screen.isDesktopLarge ? Math.round(screen.width * screen.startShare) : screen.width
        height: screen.height

        Item {
            id: header
            width: parent.width
            height: 52
            Text {
                objectName: "advancedSearchTitle"
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.right: refreshButton.left
                anchors.verticalCenter: parent.verticalCenter
                text: L.text("issueSearch", "Issue Search")
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: Theme.color(ColorKey.PrimaryText)
            }
            ToolButton {
                id: refreshButton
                objectName: "advancedSearchRefresh"
                anchors.right: searchSlot.left
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                contentItem: SvgPicture { svg: ShellIcons.svg("refresh"); tint: Theme.color(ColorKey.PrimaryText) }
                onClicked: screen.bloc.loadAdvancedSearch()
            }
            Item {
                id: searchSlot
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(searchButton.implicitWidth, 32)
                height: 40
                BusyIndicator {
                    objectName: "advancedSearchSearching"
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    visible: screen.bloc.searching
                    running: visible
                }
                Button {
                    id: searchButton
                    objectName: "advancedSearchButton"
                    anchors.centerIn: parent
                    visible: !screen.bloc.searching
                    flat: true
                    text: L.text("search", "Search").toUpperCase()
                    font.family: Theme.fontFamily
                    font.weight: Font.DemiBold
                    palette.buttonText: Theme.color(ColorKey.AccentColor)
                    onClicked: screen.runSearch()
                }
            }
        }

        CustomTabBar {
            id: tabBar
            objectName: "advancedSearchTabs"
            tabNamePrefix: "advancedSearchTab"
            anchors.top: header.bottom
            width: parent.width
            height: 40
            tabs: [{ label: L.text("issueSearch", "Issue Search") }, { label: L.text("advancedSearch", "Advanced Search") }]
            currentIndex: screen.currentTab
            onTap: index => screen.changeTab(index)
        }

        Rectangle {
            anchors.top: tabBar.bottom
            anchors.topMargin: 8
            anchors.bottom: parent.bottom
            width: parent.width
            color: "white"
            clip: true

            IssueSearchScreen {
                id: formPage
                anchors.fill: parent
                bloc: screen.bloc
                visible: screen.currentTab === 0
            }
            // Made anew each time the tab comes into view, with the form's JQL.
            Loader {
                id: jqlLoader
                anchors.fill: parent
                active: screen.currentTab === 1
                visible: active
                sourceComponent: AdvancedSearchPage {
                    initialText: screen.formJql
                    onSearchRequested: if (!screen.bloc.searching) screen.runSearch()
                }
            }
        }
    }

    Rectangle {
        id: endPane
        objectName: "advancedSearchEndPane"
        x: startPane.width
        width: screen.width - startPane.width
        height: screen.height
        visible: screen.isDesktopLarge
        color: "white"

        Rectangle {
            width: 1
            height: parent.height
            color: Theme.color(ColorKey.LightGrayText)
            opacity: 0.4
        }

        property var loadedKey: undefined

        function showResult() {
            const view = screen.st.searchResultView
            if (!view || view.viewKey === undefined) {
                loadedKey = undefined
                resultLoader.setSource("")
                return
            }
            if (view.viewKey === loadedKey)
                return
            loadedKey = view.viewKey
            resultLoader.setSource("")
            resultLoader.setSource(view.source, view.properties)
        }

        Loader {
            id: resultLoader
            objectName: "advancedSearchResult"
            x: 1
            width: parent.width - 1
            height: parent.height
        }

        Connections {
            target: screen.bloc
            function onStateChanged() { endPane.showResult() }
        }
        Component.onCompleted: showResult()
    }
}
