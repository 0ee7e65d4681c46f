import QtQuick
import QtQuick.Controls
import Orvane

// The end of every new sign-in: greets the user by name and asks what to see
// first. The choice becomes the account's home page; then the app shell starts
// again on the home screen.
Rectangle {
    id: screen
    objectName: "greetingScreen"

    property string displayName

    color: Theme.color(ColorKey.Background)

    GreetingScreenController {
        id: controller
        onSaveFailed: CommonFunctions.showToast(L.text("homePageNotSaved", "Your choice could not be saved. Please try again."))
    }

    function choose(selection, eventKey) {
        AnalyticsManager.logEvent(eventKey)
        controller.saveAndGoToHomeScreen(selection)
    }

    Component.onCompleted: AnalyticsManager.logEvent("greetingPage")

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, card.height + 48)
        clip: true

        Rectangle {
            id: card
            objectName: "greetingCard"
            width: Math.min(600, parent.width - 32)
            height: content.implicitHeight + 48
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (screen.height - height) / 2)
            radius: 16
            color: "white"
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.08)

            Column {
                id: content
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 14

                Text {
                    objectName: "greeting.title"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: L.text("greetings", "Greetings") + ", " + screen.displayName
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 24
                    font.weight: Font.DemiBold
                    color: Theme.color(ColorKey.LoginScreenMain)
                }
                Text {
                    objectName: "greeting.question"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: L.text("whatToSeeFirst", "What would you like to see first") + "?"
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    color: Theme.color(ColorKey.GrayText)
                    bottomPadding: 8
                }

                GreetingsItemDesign {
                    objectName: "greeting.dashboards"
                    width: parent.width
                    title: L.text("dashboards", "Dashboards")
                    icon: "dashboardSVG"
                    onTapped: screen.choose(HomePageSelection.Dashboards, "greetingPageDashboard")
                }
                GreetingsItemDesign {
                    objectName: "greeting.boards"
                    width: parent.width
                    title: L.text("boards", "Boards")
                    icon: "boardSVG"
                    onTapped: screen.choose(HomePageSelection.Boards, "greetingPageBoards")
                }
                GreetingsItemDesign {
                    objectName: "greeting.projects"
                    width: parent.width
                    title: L.text("projects", "Projects")
                    icon: "projectsSVG"
                    onTapped: screen.choose(HomePageSelection.Projects, "greetingPageProjects")
                }
                GreetingsItemDesign {
                    objectName: "greeting.filters"
                    width: parent.width
                    title: L.text("filters", "Filters")
                    icon: "filtersSVG"
                    onTapped: screen.choose(HomePageSelection.Filters, "greetingPageFilters")
                }
                GreetingsItemDesign {
                    objectName: "greeting.assets"
                    width: parent.width
                    visible: controller.showAssets
                    title: L.text("assets", "Assets")
                    icon: "bottomsheetAssets"
                    onTapped: screen.choose(HomePageSelection.AssetManagement, "greetingPageAssets")
                }
                GreetingsItemDesign {
                    objectName: "greeting.tempo"
                    width: parent.width
                    visible: controller.showTempo
                    title: L.text("tempo", "Tempo")
                    icon: "tempoSVGIcon"
                    onTapped: screen.choose(HomePageSelection.Tempo, "greetingPageTempo")
                }

                Item {
                    width: parent.width
                    height: skip.implicitHeight + 8
                    Text {
                        id: skip
                        objectName: "greeting.skipButton"
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        text: L.text("skip", "Skip")
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: Theme.color(ColorKey.AccentColor)
                        function skipChoice() {
                            AnalyticsManager.logEvent("greetingPageSkip")
                            controller.saveAndGoToHomeScreen(HomePageSelection.AssignedToMe)
                        }
                        TabStop.onActivated: skip.skipChoice()
                        TapHandler {
                            onTapped: skip.skipChoice()
                        }
                    }
                }
            }
        }
    }
}
