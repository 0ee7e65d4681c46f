#include "app/core_widgets/fields/widgets/field_wiki_markup.h"
#include "app/network/app_service/active_account.h"

#include <gtest/gtest.h>

namespace field_wiki_markup_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::fields;

namespace {

json::JsonValue fieldWikiMarkupParse(const char *text)
{
    return json::JsonValue::parse(QByteArray(text)).rightValue();
}

} // namespace

TEST(FieldWikiMarkupTest, ListFormWithMentionsBySiteKind)
{
    const json::JsonValue delta = fieldWikiMarkupParse(R"([
        {"insert": "Ask "},
        {"insert": {"assignee": {"accountId": "A", "name": "N", "displayName": "Ann"}}},
        {"insert": " about "},
        {"insert": "2*3", "attributes": {"bold": true}},
        {"insert": "\n", "attributes": {"list": "bullet"}},
        {"attributes": {"bold": true}},
        {"insert": {"docx": "C:/d/My%20File.docx"}},
        {"insert": "\n"}
    ])");
    const char *const sites[][2] = {
        {"cloud", "* Ask [~accountId:A] about {*}{color:#172b4d}2*3{color}{*}\n\n\n[^My File.docx]"},
        {"dc", "* Ask [~N] about {*}{color:#172b4d}2*3{color}{*}\n\n\n[^My File.docx]"},
    };
    for (const auto &[site, expected] : sites) {
        network::ActiveAccount account;
        account.isCloud = QByteArray(site) == "cloud";
        network::CurrentAccount::set(account);
        const auto markup = convertJsonToMarkdown(delta);
        ASSERT_TRUE(markup.isRight()) << site;
        EXPECT_EQ(markup.rightValue(), QString::fromUtf8(expected)) << site;
    }
    network::CurrentAccount::set(std::nullopt);
}

TEST(FieldWikiMarkupTest, ANonDeltaIsAnErrorNamingTheOperation)
{
    const auto markup = convertJsonToMarkdown(fieldWikiMarkupParse(R"([{"insert": "a"}, {"insert": 5}])"));
    ASSERT_TRUE(markup.isLeft());
    EXPECT_NE(QString::fromUtf8(markup.leftValue().what()).indexOf(u"[1]"_s), -1) << markup.leftValue().what();
    EXPECT_TRUE(convertJsonToMarkdown(fieldWikiMarkupParse(R"({"ops": []})")).isLeft());
}

TEST(FieldWikiMarkupTest, RunHelpers)
{
    EXPECT_EQ(applyAttributes({}, u"x"_s), u"x"_s);
    EXPECT_EQ(applyAttributes({{u"bold"_s, true}, {u"italic"_s, true}}, u"x"_s),
              u"{_}{*}{color:#172b4d}x{color}{*}{_}"_s);
    EXPECT_EQ(applyDefaultColort(u"x"_s), u"{color:#172b4d}x{color}"_s);
    EXPECT_EQ(applyDefaultColort(u"{color:#de350b}x{color}"_s), u"{color:#de350b}x{color}"_s);
}

} // namespace field_wiki_markup_test
