// Status and colour tables, the entry lists of the action menus, the
// attachment records and the private files of edited images.

#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/issue_actions/color_helper.h"
#include "app/app_util/issue_actions/single_issue_action.h"
#include "app/core_widgets/attachment_bottom_sheet/attachment_widget.h"
#include "app/core_widgets/attachment_bottom_sheet/file_picker.h"
#include "app/network/app_service/active_account.h"
#include "app/theme_manager/theme_manager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include "tests/support/test_paths.h"

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// QColor::name gives lower-case digits, so they are raised to match the upper-case "#AARRGGBB"
// strings in the tables.
QString argb(const QColor &c)
{
    return c.name(QColor::HexArgb).toUpper();
}

// Flattens a menu to its result keys so that order and content are compared in one step. An entry
// without a result becomes "-", which keeps the positions of the entries after it.
QStringList resultKeys(const QList<SingleIssueAction> &entries)
{
    QStringList keys;
    for (const auto &e : entries)
        keys.append(e.result ? e.result->value(u"result"_s).toString() : u"-"_s);
    return keys;
}

// The root comes first, because reload reads the language tables from below it.
void englishTables()
{
    AssetBundle::setRoot((orvane::test::sourceDir() + QStringLiteral("/assets")));
    localization::AppLocalization::reload(QLocale(QLocale::English));
}

} // namespace

TEST(StatusColors, categoriesPickTheirLozengeColours)
{
    // The theme manager is one shared instance, so its flavour is set here before a colour is read
    // from it.
    theme::ThemeManager::instance().configure(FlavorType::desktop);
    struct Case {
        int category;
        const char *background, *foreground;
    };
    // Categories 2, 3 and 4 have their own rows; 1 and the unknown -1 get the same blue pair as 4.
    const Case cases[] = {
        {2, "#FFEFF0F2", "#FF182642"}, {3, "#FFDBFDEF", "#FF2C6248"}, {4, "#FFE7F0FE", "#FF154AC0"},
        {1, "#FFE7F0FE", "#FF154AC0"}, {-1, "#FFE7F0FE", "#FF154AC0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(argb(CommonFunctions::getStatusColorBackground(c.category)), QString::fromLatin1(c.background));
        EXPECT_EQ(argb(CommonFunctions::getStatusColorForeground(c.category)), QString::fromLatin1(c.foreground));
    }
}

TEST(ColorHelper, parseColorReadsHexCodesAsArgb)
{
    struct Case {
        QString code;
        std::optional<QString> color;
    };
    // Six digits get an opaque FF in front. Three digits are not doubled as in CSS: FF before ABC
    // reads as the number 0xFFABC, so alpha is 00, red 0F, green FA and blue BC. Digits outside
    // the hex range, or a colour word, give no value.
    const Case cases[] = {
        {u"#1B5494"_s, u"#FF1B5494"_s},
        {u"1B5494"_s, u"#FF1B5494"_s},
        {u"#801B5494"_s, u"#801B5494"_s}, // its own alpha
        {u"#ABC"_s, u"#000FFABC"_s},      // fully transparent
        {u"1B#5494"_s, u"#FF1B5494"_s},   // the first "#" wherever it stands
        {u"#12GG45"_s, std::nullopt},
        {u"blue"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        const auto parsed = ColorHelper::parseColor(c.code);
        // Fatal on purpose: once both sides agree, a parsed colour means that c.color holds a
        // value to compare with.
        ASSERT_EQ(parsed.has_value(), c.color.has_value());
        if (parsed) {
            EXPECT_EQ(argb(*parsed), *c.color);
        }
    }
}

TEST(ColorHelper, epicLabelsFollowTheAccountKind)
{
    const char *cloud[] = {"8C9BAA", "FEA363", "7F5F02", "579DFF", "6CC3E0", "206E4E", "5E4DB2",
                           "9F8FEF", "AE2E24", "0055CC", "1F6A83", "596773", "4CCE97", "F87168"};
    const char *dc[] = {"8D542E", "FF8B00", "FFAB01", "0052CC", "505F79", "5FA321", "CD4288",
                        "5143AA", "FF8F73", "2584FF", "018DA6", "6B778C", "03875A", "DE350A"};
    // Labels count from 1 and the arrays from 0, hence n - 1. The same code is asked with true for
    // the cloud palette and false for the Data Center one.
    for (int n = 1; n <= 14; ++n) {
        const QString code = u"ghx-label-"_s + QString::number(n);
        EXPECT_EQ(argb(ColorHelper::getEpicColorFromCode(code, true)), u"#FF"_s + QString::fromLatin1(cloud[n - 1]));
        EXPECT_EQ(argb(ColorHelper::getEpicColorFromCode(code, false)), u"#FF"_s + QString::fromLatin1(dc[n - 1]));
    }
    // Outside the 14 labels the palettes differ: cloud gives a colour that is not in its list for
    // label 15, while an empty code on Data Center gives the colour of label 1.
    EXPECT_EQ(argb(ColorHelper::getEpicColorFromCode(u"ghx-label-15"_s, true)), u"#FF243859"_s);
    EXPECT_EQ(argb(ColorHelper::getEpicColorFromCode(QString(), false)), u"#FF8D542E"_s);

    // The one-argument form asks the current account; none counts as Data Center.
    network::CurrentAccount::set(std::nullopt);
    // Label 4 tells the palettes apart: 0052CC is the fourth Data Center colour, 579DFF the fourth
    // cloud colour.
    EXPECT_EQ(argb(ColorHelper::getEpicColorFromCode(u"ghx-label-4"_s)), u"#FF0052CC"_s);
    network::ActiveAccount cloudAccount;
    cloudAccount.isCloud = true;
    network::CurrentAccount::set(cloudAccount);
    EXPECT_EQ(argb(ColorHelper::getEpicColorFromCode(u"ghx-label-4"_s)), u"#FF579DFF"_s);
    // The current account is shared by the whole process, so it is cleared for the tests that run
    // after this one.
    network::CurrentAccount::set(std::nullopt);
}

TEST(ColorHelper, colourNamesAreExactMaterialShades)
{
    // The shade depends on the name: red is Material shade 200, blue is shade 100. For the dark
    // names below, lightness 0.15 at full saturation puts the strongest channel at 2 x 0.15 x 255
    // = 76.5, the 4D in the teal result; with no saturation every channel is 0.15 x 255 = 38.25,
    // hex 26.
    EXPECT_EQ(argb(*ColorHelper::getColorFromName(u"red"_s)), u"#FFEF9A9A"_s) << "shade 200";
    EXPECT_EQ(argb(*ColorHelper::getColorFromName(u"blue"_s)), u"#FFBBDEFB"_s);
    EXPECT_EQ(argb(*ColorHelper::getColorFromName(u"tealAccent"_s)), u"#FFA7FFEB"_s);
    EXPECT_EQ(argb(*ColorHelper::getColorFromName(u"white"_s)), u"#FFFFFFFF"_s);
    // Teal 500 (#009688) at lightness 0.15: hue 174.4, saturation 1.
    EXPECT_EQ(argb(*ColorHelper::getColorFromName(u"dark_teal"_s)), u"#FF004D45"_s);
    // Grey 500 has no saturation: a plain dark grey.
    EXPECT_EQ(argb(*ColorHelper::getColorFromName(u"dark_grey"_s)), u"#FF262626"_s);
    // Lookup is case-sensitive, and a name outside the table gives no value rather than a default
    // colour.
    EXPECT_FALSE(ColorHelper::getColorFromName(u"Red"_s));
    EXPECT_FALSE(ColorHelper::getColorFromName(u"magenta"_s));
}

TEST(IssueActionLists, boardCardMenuEntriesByFlagAndTempo)
{
    // The titles checked below come from the language tables, so English is loaded before a list
    // is built.
    englishTables();
    const auto plain = IssueActionLists::boardCardActions(false, u"PROJ-7"_s, false);
    EXPECT_EQ(resultKeys(plain),
              (QStringList{u"addFlag"_s, u"topOfColumn"_s, u"bottomOfColumn"_s, u"edit"_s, u"assign"_s, u"attach"_s,
                           u"share"_s, u"qrCode"_s, u"logwork"_s, u"logWorkHistory"_s, u"addRemoteLink"_s,
                           u"createSubtask"_s, u"createNewIssue"_s, u"addWatchers"_s, u"linkIssue"_s, u"copyKey"_s,
                           u"desktopView"_s, u"history"_s, u"deleteIssue"_s}));
    const auto flagged = IssueActionLists::boardCardActions(true, u"PROJ-7"_s, false);
    // The flag state swaps one entry for another in first place; it does not add a row, so both
    // menus have the same length.
    ASSERT_EQ(flagged.size(), plain.size());
    EXPECT_EQ(resultKeys(plain).count(u"addFlag"_s), 1);
    EXPECT_EQ(resultKeys(plain).count(u"removeFlag"_s), 0);
    EXPECT_EQ(resultKeys(flagged).count(u"removeFlag"_s), 1);
    EXPECT_EQ(resultKeys(flagged).count(u"addFlag"_s), 0);
    EXPECT_EQ(plain[0].title, u"Add flag"_s);
    EXPECT_EQ(flagged[0].title, u"Remove flag"_s);

    const auto tempo = IssueActionLists::boardCardActions(false, u"PROJ-7"_s, true);
    // One flag entry of the two, so 19 and 22 rows.
    ASSERT_EQ(plain.size(), 19);
    ASSERT_EQ(tempo.size(), 22);
    // The three Tempo rows start at index 8, right after qrCode at 7, and make up the difference
    // 22 - 19 = 3. The "-" is the row without a result.
    EXPECT_EQ(resultKeys(tempo).mid(8, 3), (QStringList{u"logTimeTempo"_s, u"planTimeTempo"_s, u"-"_s}));
    EXPECT_TRUE(tempo[10].dimmed);
    EXPECT_FALSE(tempo[10].result) << "coming soon: no result";
    EXPECT_EQ(tempo[10].title, u"Start Tracker (coming soon)"_s);
}

TEST(IssueActionLists, qrTitleHasOneBlankBeforeTheKeyInEveryLanguageAndHeaderMenusHaveTheirKeys)
{
    using localization::AppLocalization;
    // Every table, and the English fallback when no table can be read.
    QTemporaryDir noTables;
    ASSERT_TRUE(noTables.isValid());
    QStringList codes = AppLocalization::supportedLanguageCodes();
    // The empty code stands for the case without a table; the loop tests for it in several places.
    codes.append(QString());
    for (const QString &code : codes) {
        SCOPED_TRACE(code.isEmpty() ? std::string("no table") : code.toStdString());
        // An empty folder as root leaves reload without a table to read, which brings out the
        // built-in English words.
        AssetBundle::setRoot(code.isEmpty() ? noTables.path() : orvane::test::sourceDir() + u"/assets"_s);
        // The lambda keeps its own copy of code, since the source stays installed after this pass
        // of the loop has ended. It is set before reload, so that the reload already uses the new
        // language.
        AppLocalization::setLanguageSource([code] { return localization::LanguageSource{code.isEmpty() ? u"en"_s : code, std::nullopt}; });
        AppLocalization::reload(QLocale(QLocale::English));
        // The expected words are trimmed, so a table entry that ends in a blank of its own must
        // still give a single blank before the key.
        const QString words = code.isEmpty() ? u"Share Qr Code For"_s
                                             : AppLocalization::current()->translations().value(u"shareQrCodeFor"_s).trimmed();
        ASSERT_FALSE(words.isEmpty());
        const auto entries = IssueActionLists::boardCardActions(false, u"PROJ-7"_s, false);
        // Index 7 is the qrCode row and index 6 the share row, as in the list of the test above.
        EXPECT_EQ(entries[7].title, words + u" PROJ-7"_s);
        EXPECT_TRUE(entries[6].title.endsWith(u" PROJ-7"_s));
        EXPECT_FALSE(entries[6].title.contains(u"  "_s) || entries[7].title.contains(u"  "_s));
    }
    // The last pass leaves the root on the temporary folder, which is deleted when this test ends.
    // The language source and the root are therefore put back before going on.
    AppLocalization::setLanguageSource({});
    englishTables();
    const auto entries = IssueActionLists::boardCardActions(false, u"PROJ-7"_s, false);
    EXPECT_EQ(entries[7].title, u"Share Qr Code For PROJ-7"_s);
    EXPECT_EQ(resultKeys(IssueActionLists::boardHeaderActions()), (QStringList{u"qrCode"_s, u"filter"_s}));
    EXPECT_EQ(IssueActionLists::boardHeaderActions()[1].title, u"Filter"_s);
    EXPECT_EQ(IssueActionLists::boardHeaderActions()[1].glyph, 60347);
    EXPECT_EQ(resultKeys(IssueActionLists::issueListHeaderActions()),
              (QStringList{u"copy"_s, u"share"_s, u"qrCode"_s}));
}

TEST(DateCopy, theDateIsCopiedMonthFirstWithoutTheTime)
{
    // The first and last minutes of a day are used, so a time that leaked into the text or moved
    // the date would show. Month and day keep their leading zero: 5 March gives 03-05.
    EXPECT_EQ(CommonFunctions::dateCopyText(QDateTime(QDate(2025, 3, 5), QTime(23, 59))), u"03-05-2025"_s);
    EXPECT_EQ(CommonFunctions::dateCopyText(QDateTime(QDate(2024, 12, 31), QTime(0, 0))), u"12-31-2024"_s);
}

TEST(AttachmentRecords, kindAndExtensionComeFromTheName)
{
    struct Case {
        QString name, extension, type;
    };
    // The extension is what follows the last dot, with its case kept, so "archive.tar.gz" gives
    // "gz". A name without a dot is its own extension. The type ignores case ("JPG" is an image)
    // and stays empty for an unknown extension.
    const Case cases[] = {
        {u"notes"_s, u"notes"_s, QString()},
        {u"archive.tar.gz"_s, u"gz"_s, u"application"_s},
        {u"Photo.JPG"_s, u"JPG"_s, u"image"_s},
        {u"report.pdf"_s, u"pdf"_s, u"application"_s},
        {u"song.mp3"_s, u"mp3"_s, u"audio"_s},
        {u"file.unknownext"_s, u"unknownext"_s, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // No file is created under this path, so the record has to come from the name alone.
        const auto model = AttachmentModel::fromPath(u"/tmp/picked/"_s + c.name);
        EXPECT_EQ(model->extension, c.extension);
        EXPECT_EQ(model->fileType, c.type);
        // A new record starts with a boolean false as its upload status. Compare
        // attachmentFailureText below, which also takes false where there is no message.
        EXPECT_EQ(model->uploadStatus, QVariant(false));
    }
}

TEST(AttachmentRecords, documentTilesShowTheirKindsPicture)
{
    AssetBundle::setRoot((orvane::test::sourceDir() + QStringLiteral("/assets")));
    for (const QString &name : {u"a.pdf"_s, u"a.docx"_s, u"a.doc"_s, u"a.pptx"_s, u"a.xlsx"_s, u"a.mp3"_s}) {
        SCOPED_TRACE(name.toStdString());
        // The view map holds the icon as a URL string. Loading the picture proves that the asset
        // exists and can be decoded, which a check of the path would not.
        const QUrl icon(AttachmentWidget::forFile(u"/tmp/picked/"_s + name).toViewMap().value(u"icon"_s).toString());
        ASSERT_TRUE(icon.isLocalFile());
        EXPECT_FALSE(QImage(icon.toLocalFile()).isNull());
    }
    // A kind without a picture gives an empty icon, not a placeholder path.
    EXPECT_TRUE(AttachmentWidget::forFile(u"/tmp/picked/a.txt"_s).toViewMap().value(u"icon"_s).toString().isEmpty());
}

TEST(AttachmentRecords, sizesAndFailureTexts)
{
    // Below 1024 the count is shown as whole bytes; from there on it is divided by 1024 per unit
    // and given two decimals, so 1536 becomes 1.50 KB.
    const std::pair<qint64, const char *> sizes[] = {
        {0, "0 B"},           {1023, "1023 B"},           {1024, "1.00 KB"},          {1536, "1.50 KB"},
        {1048576, "1.00 MB"}, {1073741824, "1.00 GB"}, {1099511627776, "1.00 TB"},
    };
    for (const auto &[n, text] : sizes)
        EXPECT_EQ(formatAttachmentSize(n), QString::fromLatin1(text)) << n;

    // With false in place of a message, the second argument picks between the two general texts.
    EXPECT_EQ(attachmentFailureText(false, false), u"Internet error"_s);
    EXPECT_EQ(attachmentFailureText(false, true), u"Attachment failed to upload"_s);
    // The byte count in the site's sentence is turned into decimal megabytes, 10485760 / 1000000 =
    // 10.48576, unlike the steps of 1024 used for sizes above. The closing full stop goes as well.
    const QString tooBig = u"The field file exceeds its maximum permitted size of 10485760 bytes."_s;
    EXPECT_EQ(attachmentFailureText(tooBig, false),
              u"The field file exceeds its maximum permitted size of 10.48576 mega bytes"_s);
    // A message takes precedence over the general texts, and its tags are stripped.
    EXPECT_EQ(attachmentFailureText(u"<html>Request Entity Too Large</html>"_s, true), u"Request Entity Too Large"_s);
    EXPECT_EQ(attachmentIconAsset(u"PDF"_s, QString()), QString()) << "extensions match exactly";
    // An unknown extension falls back to the picture of the file type, here audio.
    EXPECT_EQ(attachmentIconAsset(u"x"_s, u"audio"_s), u"assets/Icons/voicerecord.png"_s);
}

TEST(EditedImages, eachEditGetsTheNextFreePrivateFile)
{
    QTemporaryDir root;
    const QString folder = root.path() + u"/edited"_s;
    setEditedImagesFolder(folder);
    QDir().mkpath(folder);
    {
        // Takes the first name, so the next free one is image1.jpg. The inner block closes the
        // file, which puts its bytes on disk before an edit is stored.
        QFile taken(folder + u"/image0.jpg"_s);
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("older");
    }
    const QString first = storeEditedImage("first");
    const QString second = storeEditedImage("second");
    // The folder setting is global. It is reset before the checks, so a fatal failure below cannot
    // leave it pointing into a deleted temporary folder.
    setEditedImagesFolder(QString());

    EXPECT_EQ(first, folder + u"/image1.jpg"_s);
    EXPECT_EQ(second, folder + u"/image2.jpg"_s);
    QFile older(folder + u"/image0.jpg"_s);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older")) << "an existing file is never overwritten";
    QFile written(second);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("second"));
    // The folder was made above by a plain mkpath, which gives it the default permissions; under a
    // usual umask others could read it. Storing an image must therefore tighten a folder that
    // already exists as well as the file it writes.
    EXPECT_EQ(QFile::permissions(folder) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    EXPECT_EQ(QFile::permissions(second) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}
