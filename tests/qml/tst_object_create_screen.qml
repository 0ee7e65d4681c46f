import QtQuick
import QtTest
import Orvane
import OrvaneTest

// The Assets object form against the fake site: what create mode shows with
// and without a preset schema and type, edit mode's title and rows, and the
// indexes the editors post with.
Item {
    id: root
    width: 420
    height: 800

    readonly property string ws: "/gateway/api/jsm/assets/workspace/ws-1"
    readonly property string schema: '{"id":"6","name":"IT Assets"}'
    readonly property string type: '{"id":"23","name":"Laptops","objectSchemaId":"6"}'
    readonly property string schemas: JSON.stringify({ values: [{ id: "6", name: "IT Assets", objectSchemaKey: "ITA" }] })
    readonly property string types: JSON.stringify([{ id: "23", name: "Laptops", objectSchemaId: "6" }])
    readonly property string attributes: JSON.stringify([
        { id: "140", name: "Name", label: true, type: 0, defaultType: { id: 0, name: "Text" }, maximumCardinality: 1 },
        { id: "142", name: "Purchased", type: 0, defaultType: { id: 4, name: "Date" }, maximumCardinality: 1 },
        { id: "146", name: "In warranty", type: 0, defaultType: { id: 2, name: "Boolean" }, maximumCardinality: 1 },
        { id: "149", name: "Tags", type: 0, defaultType: { id: 10, name: "Select" }, maximumCardinality: -1 },
        { id: "150", name: "Confluence", type: 8, maximumCardinality: 1 }])

    Component {
        id: formView
        ObjectCreateScreen { width: 420; height: 800; workspaceId: "ws-1" }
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

    TestCase {
        name: "ObjectCreateScreen"
        when: windowShown

        function init() {
            TempoFixtures.start(true)
            TempoFixtures.route("GET", root.ws + "/v1/objectschema/list", root.schemas)
            TempoFixtures.route("GET", root.ws + "/v1/objectschema/6/objecttypes", root.types)
            TempoFixtures.route("GET", root.ws + "/v1/objecttype/23/attributes", root.attributes)
        }
        function cleanup() { TempoFixtures.stop() }

        function open(props) {
            const s = createTemporaryObject(formView, root, props)
            verify(s)
            tryVerify(() => s.bloc.state.kind === "ObjectCreateLoaded" || s.bloc.state.kind === "ObjectCreateLoadingError", 5000)
            return s
        }

        function test_createWithoutSchemaShowsTheSchemaSelectorAlone() {
            const s = open({})
            wait(200)
            compare(s.bloc.state.kind, "ObjectCreateLoaded")
            compare(find(s, "objectCreateTitle").text, "Create Object")
            verify(find(s, "objectCreateField_schema_-1"))
            compare(find(s, "objectCreateField_objectType_-2"), null)
            compare(find(s, "objectCreateDivider"), null)
            compare(find(s, "objectCreateAction"), null)
        }

        function test_createWithSchemaAndTypeShowsBothSelectorsAndTheFields() {
            const s = open({ schemaJson: root.schema, objecttypeJson: root.type })
            tryVerify(() => (s.bloc.state.attributes || []).length === 4, 5000)
            verify(find(s, "objectCreateField_schema_-1"))
            const typeRow = find(s, "objectCreateField_objectType_-2")
            verify(typeRow)
            compare(typeRow.item.index, -2)
            verify(find(s, "objectCreateDivider"))
            compare(find(s, "objectCreateAction").text, "Create")
            // The fields in attribute order; the kind without an editor is left out.
            verify(find(s, "objectCreateField_140_0"))
            verify(find(s, "objectCreateField_142_1"))
            const third = find(s, "objectCreateField_146_2")
            verify(third)
            compare(third.item.index, 2)
            verify(find(s, "objectCreateField_149_3"))
            compare(find(s, "objectCreateField_150_4"), null)

            // Clearing the type selector posts with -2: the attribute fields go and so does the action.
            typeRow.item.editor.clearAction()
            tryVerify(() => (s.bloc.state.attributes || []).length === 0, 5000)
            compare(find(s, "objectCreateAction"), null)
        }

        function test_editShowsNoSelectorsAndTheObjectsName() {
            const s = open({ isEdit: true, schemaJson: root.schema, objecttypeJson: root.type,
                             objectJson: '{"id":"101","objectKey":"ITA-101","label":"MacBook"}',
                             attributesJson: JSON.stringify([{ objectTypeAttributeId: "140",
                                                               objectAttributeValues: [{ value: "MacBook" }] }]) })
            tryVerify(() => (s.bloc.state.attributes || []).length === 4, 5000)
            compare(find(s, "objectCreateTitle").text, "Edit MacBook")
            compare(find(s, "objectCreateField_schema_-1"), null)
            compare(find(s, "objectCreateField_objectType_-2"), null)
            compare(find(s, "objectCreateDivider"), null)
            compare(find(s, "objectCreateAction").text, "Edit")
        }
    }
}
