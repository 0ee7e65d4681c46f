import QtQuick
import QtTest
import Orvane
import OrvaneTest

// The view picker's rows and the sheets' frame and rows of the Product
// Discovery page, fed with plain rows and stand-in sheets that record calls.
Item {
    id: suite
    width: 1280
    height: 800

    function pickerSets() {
        return [
            { type: "CUSTOM", rows: [
                { kind: "table", name: "All ideas", emoji: "", comingSoon: false, section: false, sectionId: "v1", choice: 0, children: [] },
                { kind: "board", name: "Status board", emoji: "", comingSoon: true, section: false, sectionId: "v2", choice: 1, children: [] },
                { kind: "section", name: "Planning", emoji: "", comingSoon: false, section: true, sectionId: "s1", choice: 2,
                  children: [ { kind: "timeline", name: "Quarter plan", emoji: "", comingSoon: true, choice: 3 } ] },
            ] },
            { type: "SINGLE", rows: [
                { kind: "table", name: "Idea View", emoji: "", comingSoon: false, section: false, sectionId: "v9", choice: 4, children: [] },
            ] },
        ]
    }

    QtObject {
        id: recorder
        property var created: []
        function createNewView(kind, setId) { created = created.concat([kind + "@" + setId]) }
    }

    readonly property var pickerComponent: Qt.createComponent("qrc:/Orvane/screens/jira_product_discovery_screen/view/JpdViewPickerSheet.qml")

    // A stand-in filter sheet: option rows and the calls they make.
    QtObject {
        id: filterSheet
        property bool optionMode: true
        property string editingKey: "customfield_10102"
        property string searchText: ""
        property var taps: []
        property var numbers: []
        property ListModel filters: ListModel { ListElement { key: "status"; name: "Status" } }
        property ListModel fields: ListModel { }
        property ListModel options: ListModel {
            ListElement { index: 0; radio: true; checked: false }
            ListElement { index: 1; radio: true; checked: true }
        }
        function tapRow(i) { taps = taps.concat([i]) }
        function setNumber(box, text) { numbers = numbers.concat([box + ":" + text]); return true }
        function setSearch(t) {}
        function openFilter(i) {}
        function deleteFilter(i) {}
        function clearAll() {}
        function done() {}
        function openField(i) {}
    }
    QtObject {
        id: panels
        property string kind: "filter"
        property bool sidePanel: true
        property var sheet: filterSheet
        property int closes: 0
        function close() { closes += 1; kind = "" }
    }
    QtObject { id: stubBloc; property var panels: panels }
    Component { id: hostComponent; JpdSidePanelHost { width: 1280; height: 800; bloc: stubBloc } }

    TestCase {
        name: "JpdSheets"
        when: windowShown

        function cleanup() { FieldFixtures.setRightToLeft(false); panels.kind = "filter"; panels.sidePanel = true }

        function test_pickerRows() {
            const picker = createTemporaryObject(suite.pickerComponent, suite, { width: 420, sets: suite.pickerSets(), viewPicker: recorder, windowWidth: 1280, windowHeight: 800 })
            verify(findChild(picker, "jpdViewRow_All ideas"))
            verify(findChild(picker, "jpdViewRow_Planning"))
            // Sets of the type SINGLE are not shown.
            compare(findChild(picker, "jpdViewRow_Idea View"), null)
            // A section folds open in 300 ms; its views and the create row show.
            const child = findChild(picker, "jpdViewChild_Quarter plan")
            verify(child)
            const fold = child.parent.parent
            compare(fold.height, 0)
            // The new-view menu's items create a view in the section they were opened for.
            verify(findChild(picker, "jpdCreateAView"))
            picker.menuSection = "s1"
            const menu = findChild(picker, "jpdNewViewMenu")
            menu.popup(10, 10)
            tryVerify(() => menu.opened, 1000)
            menu.itemAt(0).triggered()
            compare(recorder.created[recorder.created.length - 1], "list@s1")
        }

        function test_createRowNeedsSixHundred() {
            recorder.created = []
            const picker = createTemporaryObject(suite.pickerComponent, suite, { width: 420, sets: suite.pickerSets(), viewPicker: recorder, windowWidth: 599, windowHeight: 900 })
            verify(!picker.canCreate)
            mouseClick(findChild(picker, "jpdViewRow_Planning"))
            const create = findChild(picker, "jpdCreateAView")
            wait(350)
            mousePress(create)
            mouseRelease(create)
            wait(50)
            verify(!findChild(picker, "jpdNewViewMenu").opened)
        }

        function test_sectionChevronMirrorsInRightToLeft() {
            FieldFixtures.setRightToLeft(true)
            const icon = createTemporaryObject(Qt.createComponent("qrc:/Orvane/screens/jira_product_discovery_screen/view/JpdViewKindIcon.qml"), suite, { kind: "section" })
            compare(icon.transform[0].xScale, -1)
            icon.kind = "table"
            compare(icon.transform[0].xScale, 1)
        }

        function test_sidePanelDocksAtTheTrailingEdge_data() {
            return [ { tag: "left to right", rtl: false, x: 980 }, { tag: "right to left", rtl: true, x: 0 } ]
        }
        function test_sidePanelDocksAtTheTrailingEdge(data) {
            FieldFixtures.setRightToLeft(data.rtl)
            const host = createTemporaryObject(hostComponent, suite)
            const panel = findChild(host, "jpdSidePanel")
            verify(panel.visible)
            compare(panel.width, 300)
            compare(panel.x, data.x)
            verify(findChild(host, "jpdFilterSheetBody"))
            panels.close()
            verify(!panel.visible)
        }

        function test_narrowSheetAndOperatorRows() {
            filterSheet.taps = []
            filterSheet.numbers = []
            panels.sidePanel = false
            panels.kind = ""
            const host = createTemporaryObject(hostComponent, suite)
            panels.kind = "filter"
            const sheet = findChild(host, "jpdBottomSheet")
            tryVerify(() => sheet.position > 0.59, 1500)
            verify(!findChild(host, "jpdSidePanel").visible)
            // The selected operator row has its number box; a tap on a row selects it.
            const row0 = findChild(host, "jpdFilterOption_0")
            tryVerify(() => row0 && row0.visible, 1000)
            mouseClick(row0, 150, row0.height / 2)
            compare(filterSheet.taps, [0])
        }
    }
}
