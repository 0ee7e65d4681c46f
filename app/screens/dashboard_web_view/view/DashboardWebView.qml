import QtQuick
import QtQuick.Controls
import Orvane

// A single dashboard as the home page: the site's dashboard in the embedded
// web view, stripped of the site's chrome; links to issues and issue searches
// open the client's own screens. The menu goes back and forward, shows the
// page as a QR code, shares it and prints it.
Rectangle {
    id: page
    objectName: "dashboardWebView"

    property string title
    property string viewUrl

    readonly property string pageUrl: DashboardNavigation.pageUrl(viewUrl)
    readonly property bool rightToLeft: AppBlocValues.isRightToLeft

    color: Theme.color(ColorKey.Background)
    Component.onCompleted: AnalyticsManager.logEvent("dashboardWebViewPage")

    // The page is rendered into a private file, then the print dialog shows it.
    function print() {
        const path = DashboardNavigation.beginPrint()
        if (path !== "")
            web.view.printToPdf(path)
    }

    function goBack() {
        if (AppNavigator.canPop())
            AppNavigator.pop()
        else
            DashboardNavigation.showDashboardList()
    }

    Item {
        id: appBar
        objectName: "dashboardWebAppBar"
        width: parent.width
        height: 56
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            ToolButton {
                objectName: "dashboardWebBack"
                width: 40; height: 40
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: page.rightToLeft ? "\u2192" : "\u2190"; font.pixelSize: 22
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    color: Theme.color(ColorKey.PrimaryText)
                }
                onClicked: page.goBack()
            }
            Item {
                TabStop.onActivated: BlocRegistry.homeScreenBloc.showHomeBottomSheet(page)
                objectName: "dashboardWebTitle"
                width: titleRow.width
                height: 40
                Row {
                    id: titleRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Text {
                        textFormat: Text.PlainText
                        width: Math.min(implicitWidth, page.width - 220)
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.title
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        color: Theme.color(ColorKey.PrimaryText)
                    }
                    HomeBottomSheetIcon { anchors.verticalCenter: parent.verticalCenter }
                }
                MouseArea {
                    objectName: "dashboardWebTitleTap"
                    anchors.fill: parent
                    onClicked: BlocRegistry.homeScreenBloc.showHomeBottomSheet(page)
                }
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            ToolButton {
                objectName: "dashboardWebHome"
                width: 40; height: 40
                contentItem: Text {
                    text: "\u2302"; font.pixelSize: 22
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    color: Theme.color(ColorKey.PrimaryText)
                }
                onClicked: {
                    web.view.stop()
                    web.view.url = page.pageUrl
                }
            }
            ToolButton {
                objectName: "dashboardWebMore"
                width: 40; height: 40
                contentItem: Text {
                    text: "\u22EE"; font.pixelSize: 22
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    color: Theme.color(ColorKey.PrimaryText)
                }
                onClicked: menu.open()
            }
        }
    }

    WebViewWidget {
        id: web
        objectName: "dashboardWebViewWidget"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        url: page.pageUrl
        scripts: DashboardNavigation.scripts()
        navigationCallback: function(url) {
            const window = page.Window.window
            return DashboardNavigation.handleNavigation(String(url), page.title,
                                                        window ? DashboardNavigation.isWide(window.width, window.height) : false)
        }
    }
    // The page gets no camera, microphone, location or other feature.
    Connections {
        target: web.view
        function onFeaturePermissionRequested(securityOrigin, feature) {
            web.view.grantFeaturePermission(securityOrigin, feature, false)
        }
        function onPdfPrintingFinished(filePath, success) {
            DashboardNavigation.finishPrint(filePath, success, page.title, String(web.view.url))
        }
    }

    Drawer {
        id: menu
        objectName: "dashboardWebMenu"
        edge: Qt.BottomEdge
        width: page.width
        height: Math.max(menuColumn.implicitHeight + 24, page.height * 0.4)
        Column {
            id: menuColumn
            y: 12
            width: parent.width
            Repeater {
                model: [
                    { key: "goBack", fallback: "Go back", enabled: web.view.canGoBack },
                    { key: "goForward", fallback: "Go forward", enabled: web.view.canGoForward },
                    { key: "generateQrCode", fallback: "Generate Qr Code", enabled: true },
                    { key: "shareVia", fallback: "Share via ..", enabled: true },
                    { key: "print", fallback: "Print", enabled: true }
                ]
                delegate: ItemDelegate {
                    // A tab stop, pressed by Enter and Space as a click does.
                    focusPolicy: Qt.StrongFocus
                    required property var modelData
                    objectName: "dashboardWebMenu_" + modelData.key
                    width: menuColumn.width
                    height: 48
                    contentItem: Text {
                        textFormat: Text.PlainText
                        leftPadding: 16
                        verticalAlignment: Text.AlignVCenter
                        text: L.text(modelData.key, modelData.fallback)
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        color: modelData.enabled ? Theme.color(ColorKey.PrimaryColor) : Theme.color(ColorKey.RedColor)
                    }
                    onClicked: {
                        menu.close()
                        const current = String(web.view.url)
                        if (modelData.key === "goBack" && web.view.canGoBack)
                            web.view.goBack()
                        else if (modelData.key === "goForward" && web.view.canGoForward)
                            web.view.goForward()
                        else if (modelData.key === "generateQrCode")
                            AppNavigator.pushPage("qrc:/Orvane/screens/shake_screen/view/ShakeScreen.qml", { link: current, title: page.title })
                        else if (modelData.key === "shareVia")
                            DashboardNavigation.share(current)
                        else if (modelData.key === "print")
                            page.print()
                    }
                }
            }
        }
    }
}
