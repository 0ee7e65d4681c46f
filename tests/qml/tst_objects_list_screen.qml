import QtQuick
import QtTest
import Orvane
import OrvaneTest

// The objects list screen against the fake site: its titles and actions, the
// search mode, the search bar's suffix, the empty view, paging from exactly
// half the scroll extent; and the QR scanner page's frame and idle buttons.
Item {
    id: root
    width: 420
    height: 800

    readonly property string ws: "/gateway/api/jsm/assets/workspace/ws-1"
    readonly property string schema: '{"id":"6","name":"IT Assets"}'
    readonly property string type: '{"id":"23","name":"Laptops","objectSchemaId":"6"}'

    Component {
        id: screenView
        ObjectsListScreen { width: 420; height: 800; workspaceId: "ws-1" }
    }
    Component {
        id: qrView
        QRScanner {}
    }

    function find(item, name) {
        if (!item || !item.visible)
            return null
        if (item.objectName === name)
            return item
        for (let i = item.children.length - 1; i >= 0; --i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function page(first, count, total) {
        const entries = []
        for (let i = first; i < first + count; ++i)
            entries.push({ id: String(i), objectKey: "ITA-" + i, name: "Laptop " + i })
        return JSON.stringify({ objectEntries: entries, totalFilterCount: total,
                                objectTypeAttributes: [{ id: "141", name: "Location", position: 1, hidden: false,
                                                         defaultType: { id: 0, name: "Text" } }] })
    }

    TestCase {
        name: "ObjectsListScreen"
        when: windowShown

        function cleanup() { TempoFixtures.stop() }

        function open(props) {
            const s = createTemporaryObject(screenView, root, props)
            verify(s)
            tryVerify(() => s.bloc.state.kind === "ObjectsListLoaded" || s.bloc.state.kind === "ObjectsListLoadingError", 5000)
            return s
        }

        function test_titlesAndActions_data() {
            return [
                { tag: "schema and type", props: { schemaJson: root.schema, objecttypeJson: root.type }, title: "Laptops", actions: true },
                { tag: "schema alone", props: { schemaJson: root.schema, aql: "Name = A" }, title: "IT Assets", actions: true },
                { tag: "no schema", props: { aql: "Name = A" }, title: "Object Search", actions: false },
            ]
        }
        function test_titlesAndActions(data) {
            TempoFixtures.start(true)
            TempoFixtures.route("POST", root.ws + "/v1/object/navlist", root.page(1, 3, 3))
            TempoFixtures.route("POST", root.ws + "/v1/object/aql", JSON.stringify({ values: [] }))
            const s = open(data.props)
            compare(s.bloc.state.kind, "ObjectsListLoaded")
            compare(find(s, "objectsListTitle").text, data.title)
            compare(find(s, "objectsListCreate") !== null, data.actions)
            compare(find(s, "objectsListQr") !== null, data.actions)
            verify(find(s, "objectsListSearch"))
            // Without a schema the suffix is always the close icon.
            compare(s.hasSchema, data.actions)
        }

        function test_searchModeAndSuffix() {
            TempoFixtures.start(true)
            TempoFixtures.route("POST", root.ws + "/v1/object/navlist", root.page(1, 3, 3))
            TempoFixtures.route("GET", root.ws + "/v1/objectschema/list", JSON.stringify({ values: [] }))
            TempoFixtures.route("GET", root.ws + "/v1/rapidsearch/object", JSON.stringify({ values: [] }))
            TempoFixtures.route("GET", root.ws + "/v1/rapidsearch/objecttype", JSON.stringify({ values: [] }))
            const s = open({ schemaJson: root.schema, objecttypeJson: root.type })
            const bar = find(s, "objectsListSearch")
            mouseClick(bar.toggleButton)
            tryVerify(() => s.searchMode)
            verify(!find(s, "objectsListBack"))
            verify(!find(s, "objectsListCreate"))
            verify(!find(s, "objectsListQr"))
            // Empty text: the filter icon, which opens the Advanced AQL sheet.
            tryVerify(() => find(s, "objectsListFilterIcon") !== null)
            bar.text = "Laptop 2"
            bar.changed(bar.text)
            tryVerify(() => s.bloc.state.searchText === "Laptop 2" && !s.bloc.state.isLoadingMore, 5000)
            compare(s.bloc.rows.count, 1)
            tryVerify(() => find(s, "objectsListClearIcon") !== null)
            // Closing the bar clears the search: every object again.
            mouseClick(bar.toggleButton)
            tryVerify(() => !s.searchMode)
            tryVerify(() => s.bloc.state.searchText === "" && s.bloc.rows.count === 3)
            verify(find(s, "objectsListBack"))

            s.openAqlSheet()
            tryVerify(() => find(s, "advancedAqlSheet") !== null && find(s, "filterSheetDialog") !== null)
        }

        function test_emptyView() {
            TempoFixtures.start(true)
            TempoFixtures.route("POST", root.ws + "/v1/object/navlist", root.page(1, 0, 0))
            const s = open({ schemaJson: root.schema, objecttypeJson: root.type })
            tryVerify(() => find(s, "objectsListEmpty") !== null)
            verify(find(s, "objectsListCreateAnObject"))
            compare(find(s, "objectsListCreateAnObject").text, "Create an object")
        }

        function test_pagingStartsAtExactlyHalfTheExtent() {
            TempoFixtures.start(true)
            TempoFixtures.route("POST", root.ws + "/v1/object/navlist", root.page(1, 25, 60))
            const s = open({ schemaJson: root.schema, objecttypeJson: root.type })
            const list = find(s, "objectsList")
            tryVerify(() => list.contentHeight > list.height)
            const extent = list.contentHeight - list.height
            list.contentY = list.originY + extent / 2 - 1
            wait(100)
            compare(s.bloc.state.isLoadingMore, false)
            compare(s.bloc.rows.count, 25)
            list.contentY = list.originY + extent / 2
            // The trailing ring shows while page 2 loads, and goes with its reply.
            verify(find(s, "objectsListMoreRing") !== null)
            tryVerify(() => s.bloc.rows.count === 50 && find(s, "objectsListMoreRing") === null)
        }
    }

    TestCase {
        name: "QRScanner"
        when: windowShown

        function test_frameSide_data() {
            return [
                { tag: "390x800", w: 390, h: 800, side: 273 },
                { tag: "1024x768", w: 1024, h: 768, side: 300 },
                { tag: "400x399", w: 400, h: 399, side: 280 },
            ]
        }
        function test_frameSide(data) {
            const page = createTemporaryObject(qrView, root, { width: 420, height: 800, windowWidth: data.w, windowHeight: data.h })
            fuzzyCompare(page.side, data.side, 0.01)
            fuzzyCompare(find(page, "qrScanFrame").width, data.side, 0.01)
        }

        // Nothing reads a code, so the page offers no button but close: no
        // flash or camera switch with nothing to act for.
        function test_onlyCloseIsOffered() {
            const page = createTemporaryObject(qrView, root, { width: 420, height: 800 })
            compare(find(page, "qrFlashButton"), null)
            compare(find(page, "qrCameraButton"), null)
            compare(find(page, "qrCameraText"), null)
            verify(find(page, "qrScannerClose") !== null)
            compare(find(page, "qrScannerTitle").text, "Qr Scanner")
        }
    }
}
