import QtQuick
import QtQuick.Controls
import Orvane

// The Tempo "Plan Time" form. Creating, it shows the tabs Issue and Project,
// each with its own values (tap a tab or swipe the content); editing a plan,
// one page for the plan's item. Pushed, it makes a bloc of its own; shown as
// the home page it uses the app-wide one. The check button saves; the page
// stays open with its values.
//
// Open it with AppNavigator.pushPage:
//   qrc:/Orvane/screens/tempo_time_sheets_screen/plan_time/view/PlanTempoTimeScreen.qml
//   { issue: {key, summary, iconUrl, id}, allocation: {...}, date: "yyyy-MM-dd" }
// (all optional; allocation is Tempo's JSON item of the plan to edit).
Rectangle {
    id: screen
    objectName: "planTempoTimeScreen"

    property var issue: ({})
    property var allocation: ({})
    property string date: ""
    property bool useAppWideBloc: false

    readonly property TempoPlantimeBloc bloc: useAppWideBloc ? BlocRegistry.tempoPlantimeBloc : ownBloc
    readonly property var blocState: bloc ? bloc.state : ({ kind: "loading" })
    readonly property alias form: form
    readonly property bool loaded: blocState.kind === "loaded"

    implicitWidth: 640
    implicitHeight: 720
    color: "white"
    clip: true

    TempoPlantimeBloc { id: ownBloc }

    PlanTempoTimeForm {
        id: form
        onMessage: text => screen.lastMessage = text
        // Saved, the values are the site's: leaving no longer asks to discard them.
        onSaved: snapshot.take()
    }
    property string lastMessage: ""

    function close() { AppNavigator.popRoute(screen) }
    // The navigator asks this before any way out (the back arrow, Escape):
    // the form as the site filled it in is what "unchanged" means.
    function holdsChanges() { return snapshot.differs() }
    InputSnapshot {
        id: snapshot
        target: form
        properties: ["issueSet", "projectSet", "editSet", "selectedIssue", "selectedProject"]
    }
    onLoadedChanged: if (loaded && !snapshot.taken) Qt.callLater(snapshot.take)

    Component.onCompleted: {
        form.setUp(issue || {}, allocation || {}, date)
        form.takeLoaded(bloc.state)
        bloc.load()
    }
    Connections {
        target: screen.bloc
        function onStateChanged() { form.takeLoaded(screen.bloc.state) }
    }

    WorkLogBar {
        id: bar
        width: parent.width
        title: L.text("planTime", "Plan Time")
        showBack: screen.loaded && AppNavigator.canGoBack
        onBack: () => AppNavigator.requestClose(screen)
        actionText: screen.loaded ? "✓" : ""
        busy: form.isSaving
        onAction: () => form.save()
    }

    TabBar {
        id: tabs
        objectName: "planTimeTabs"
        visible: screen.loaded && !form.editMode
        anchors.top: bar.bottom
        width: parent.width
        height: visible ? implicitHeight : 0
        currentIndex: form.tab
        onCurrentIndexChanged: form.tab = currentIndex
        TabButton {
            objectName: "planTimeIssueTab"
            text: L.text("issue", "Issue")
            contentItem: Text {
                textFormat: Text.PlainText
                text: parent.text
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignHCenter
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: tabs.currentIndex === 0 ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.SecondaryText)
            }
        }
        TabButton {
            objectName: "planTimeProjectTab"
            text: L.text("project", "Project")
            contentItem: Text {
                textFormat: Text.PlainText
                text: parent.text
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignHCenter
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: tabs.currentIndex === 1 ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.SecondaryText)
            }
        }
    }

    BusyIndicator {
        objectName: "planTempoTimeLoading"
        anchors.centerIn: parent
        visible: !screen.loaded
        running: visible
    }

    // One scrolling page of rows.
    component Page: Flickable {
        id: page
        property PlanTempoTimeForm pageForm
        property int set: 0
        property var values: ({})
        property string item: "issue"
        property string prefix: "planTime"
        contentHeight: rows.implicitHeight + 40
        clip: true
        ScrollBar.vertical: ScrollBar {}
        PlanTimeFields {
            id: rows
            x: 18
            y: 12
            width: page.width - 36
            form: page.pageForm
            set: page.set
            values: page.values
            item: page.item
            prefix: page.prefix
        }
    }

    SwipeView {
        id: pages
        objectName: "planTimePages"
        visible: screen.loaded && !form.editMode
        anchors.top: tabs.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        currentIndex: form.tab
        onCurrentIndexChanged: form.tab = currentIndex
        Page {
            objectName: "planTimeIssuePage"
            pageForm: form
            set: PlanTempoTimeForm.IssueSet
            values: form.issueSet
            item: "issue"
            prefix: "planTimeIssueTab"
        }
        Page {
            objectName: "planTimeProjectPage"
            pageForm: form
            set: PlanTempoTimeForm.ProjectSet
            values: form.projectSet
            item: "project"
            prefix: "planTimeProjectTab"
        }
    }

    Page {
        objectName: "planTimeEditPage"
        pageForm: form
        visible: screen.loaded && form.editMode
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        set: PlanTempoTimeForm.EditSet
        values: form.editSet
        item: form.planItemType === "ISSUE" ? "issue" : (form.planItemType === "PROJECT" ? "project" : "")
        prefix: "planTimeEdit"
    }
}
