/*
 * Checks the way from saved rows to PDF documents: saves first wait on the device as encrypted
 * files ending in .csv, and a conversion gathers them into a document and deletes them. The tests
 * read both stages with separate programs, so openssl, qpdf, pdftotext and pdftoppm must be on the
 * machine. Contents are compared as sets of words: a test asks which expected words are absent
 * from the pages, so order, repetition and additional words such as captions do not matter. A
 * conversion starts when enough text waits, when save() is told so by its second argument, or when
 * convert() is called.
 */
#include <llvm/ADT/StringExtras.h>

#include <iterator>
#include <set>
#include <sstream>

#include "platform/PdfService.h"
#include "tests/storage/StorageTest.h"

namespace test {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using Words = std::set<std::string>;

class PdfDocumentsTest : public StorageTest {
protected:
    PdfDocumentsTest() {
        settings.fileType = vnDATA_FILE_TYPE_PDF;
        // Large enough that the small saves of most tests stay waiting; tests that want documents
        // by size lower it to 1.
        settings.fileSize = 1000;
    }

    std::string path(const std::string& name) const { return (files / name).string(); }

    // What an independent reader makes of an intermediate file, without the zeros that fill it up.
    std::string decrypted(const std::string& name) {
        // The first 16 bytes of the key phrase are the AES-128 key, and openssl wants it in hex.
        // With -nopad it leaves the filling at the end alone, which is then cut at the first zero
        // byte. Text that fills its last block has no such byte, and find() then gives npos, which
        // keeps everything.
        const std::string key = secrets().get(LibrarySetting::KeyPhrase).substr(0, 16);
        const CommandResult result =
            runCommand("openssl enc -d -aes-128-cbc -nopad -K " + llvm::toHex(key) + " -iv " +
                       std::string(32, '0') + " -in " + path(name));
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result.output.substr(0, result.output.find('\0'));
    }

    CommandResult check(const std::string& name, const std::string& password = "") {
        // Without a password qpdf opens the document as any reader would, so a document with a
        // user password gives an exit code other than 0.
        return runCommand("qpdf --check --password=" + password + ' ' + path(name));
    }

    // The words on the pages of a document; `options` may give a password.
    Words words(const std::string& name, const std::string& options = "") {
        const CommandResult text =
            runCommand("pdftotext -q -layout " + options + ' ' + path(name) + " -");
        EXPECT_EQ(text.exitCode, 0) << name;
        std::istringstream stream(text.output);
        // Split at white space, so a timestamp with a date and a time counts as two words, and
        // expected texts have to be split the same way, as wordsOf() does.
        return {std::istream_iterator<std::string>(stream), std::istream_iterator<std::string>()};
    }

    Words wordsOfDocuments() {
        Words all;
        for (const std::string& name : filesOnDisk()) {
            if (llvm::StringRef(name).endswith(".pdf")) {
                // The union over the documents, for tests in which the rows may be spread over
                // several or, after a failed deletion, appear in two.
                all.merge(words(name));
            }
        }
        return all;
    }

    static Words wordsOf(const std::string& text) {
        std::string spaced = text;
        // A document shows cells without their separators, so "12,5;-7,25;" has to become the
        // words "12,5" and "-7,25" to be comparable.
        std::ranges::replace(spaced, ';', ' ');
        std::istringstream stream(spaced);
        return {std::istream_iterator<std::string>(stream), std::istream_iterator<std::string>()};
    }

    // The cells that tell one row from another.
    static Words cellsOf(const std::string& text) {
        Words cells = wordsOf(text);
        // Cells of one or two bytes are dropped, because such short words could be on a page for
        // other reasons and would prove nothing about their row.
        std::erase_if(cells, [](const std::string& it) { return it.size() <= 2; });
        return cells;
    }

    // Those of `expected` that are not among `shown`.
    static Words absent(const Words& expected, const Words& shown) {
        Words missing;
        // set_difference() needs both ranges sorted, which std::set ensures. The result is
        // compared with an empty set, so a failing test prints the missing words themselves.
        std::ranges::set_difference(expected, shown, std::inserter(missing, missing.end()));
        return missing;
    }

    Names intermediateFiles() {
        Names names = filesOnDisk();
        // Goes by the ending alone: a foreign CSV file on the device would be counted as well, so
        // the tests that use this put none there.
        std::erase_if(names,
                      [](const std::string& it) { return !llvm::StringRef(it).endswith(".csv"); });
        return names;
    }
};

TEST_F(PdfDocumentsTest, SavesWaitEncryptedUntilEnoughTextMakesADocument) {
    settings.fileSize = 1;
    build();
    // 18 rows are about 600 bytes: the first save stays under the limit of 1 kB and waits, the
    // second takes the total over it and sets off the conversion.
    const std::string first = rows(0, 18);
    ASSERT_EQ(save(first), 0);
    EXPECT_EQ(filesOnDisk(), Names{"Log.csv"});
    const std::string stored = readFile(files / "Log.csv");
    // Rounds up to whole cipher blocks of 16 bytes, for example 600 to 608. The check after it
    // makes sure that no time of day can be read in the stored file.
    EXPECT_EQ(stored.size(), (first.size() + 15) / 16 * 16);
    EXPECT_THAT(stored, Not(HasSubstr("05:04")));
    EXPECT_EQ(decrypted("Log.csv"), first);

    const std::string second = rows(100, 18);
    ASSERT_EQ(save(second), 0);
    EXPECT_EQ(filesOnDisk(), Names{"Log.pdf"});
    EXPECT_EQ(check("Log.pdf").exitCode, 0);
    const Words shown = words("Log.pdf");
    // substr(6) leaves out the separator line at the start of the header block, which is not
    // printed. The line feed that remains of it is white space to wordsOf().
    EXPECT_THAT(absent(cellsOf(first + second + headerBlock.substr(6) + descriptions), shown),
                IsEmpty());
    EXPECT_THAT(absent(wordsOf(settings.title), shown), IsEmpty());
    EXPECT_EQ(side().saveWriter().getFileNumber(), 1U);
}

TEST_F(PdfDocumentsTest, AnIntermediateFileIsItsTextInWholeBlocksOfCipher) {
    // The lengths lie on both sides of a block boundary: 20 gives 32 bytes, 32 stays 32, and 33
    // gives 48. The middle one shows that text which fills its blocks gets no additional block of
    // padding.
    for (const size_t length : {20U, 32U, 33U}) {
        SCOPED_TRACE(length);
        clearDevice();
        build();
        const std::string text = std::string(length - 2, 'x') + "\r\n";
        ASSERT_EQ(save(text), 0);
        ASSERT_EQ(filesOnDisk(), Names{"Log.csv"});
        EXPECT_EQ(readFile(files / "Log.csv").size(), (length + 15) / 16 * 16);
        EXPECT_EQ(decrypted("Log.csv"), text);
    }
}

TEST_F(PdfDocumentsTest, DocumentsRotateByCountEachInAFileOfItsOwn) {
    const struct {
        bool ring;
        int saves;
        Names left;
        bool full;
    } cases[] = {
        {false, 2, {"Log.pdf", "Log_1.pdf"}, true},
        {true, 4, {"Log_2.pdf", "Log_3.pdf"}, false},
    };
    for (const auto& it : cases) {
        SCOPED_TRACE(it.ring);
        clearDevice();
        settings.files = 2;
        settings.fileSize = 1;
        settings.ring = it.ring;
        build();
        for (int n = 0; n < it.saves; ++n) {
            // The second argument asks for the document at once, so each save gives one document
            // however little text it has.
            ASSERT_EQ(save(rows(n * 10, 3), true), 0);
        }
        EXPECT_EQ(filesOnDisk(), it.left);
        EXPECT_EQ(side().saveWriter().isFull(), it.full);
        for (size_t n = 0; n < it.left.size(); ++n) {
            // The files left hold the latest saves. In the ring 4 - 2 + 0 = 2, so Log_2.pdf must
            // show rows from 20 on; in the finite series the sum begins at 0 and Log.pdf shows
            // rows from 0 on.
            const auto saved = static_cast<int>(it.saves - it.left.size() + n);
            EXPECT_THAT(absent(cellsOf(rows(saved * 10, 3)), words(it.left[n])), IsEmpty());
        }
    }
}

TEST_F(PdfDocumentsTest, WaitingFilesAreTakenOverAfterARestartAndOthersAreLeftAlone) {
    settings.ring = true;
    build();
    ASSERT_EQ(save(rows(0, 5)), 0);
    ASSERT_EQ(save(rows(10, 5)), 0);
    const Names waiting = {"Log.csv", "Log_1.csv"};
    ASSERT_EQ(filesOnDisk(), waiting);

    const std::string csv = headerBlock + descriptions + rows(50, 2);
    // Log_7.csv fits the pattern but holds plain text with headings instead of cipher, and
    // Log_8.pdf fits it as a document. The first must not be taken for a waiting file; the second
    // only moves the numbering on, to Log_9.pdf.
    const std::map<std::string, std::string> strangers = {
        {"Log_7.csv", csv}, {"Ladder_1.csv", csv}, {"Log_1a.csv", csv}, {"Log_8.pdf", "%PDF-1.4"}};
    for (const auto& [name, content] : strangers) {
        writeFile(files / name, content);
    }
    restart();
    build();
    ASSERT_EQ(save(rows(20, 5), true), 0);

    // A document of the pattern may be one of an earlier series: the ring goes on after it.
    Names left = filesOnDisk();
    // With the foreign files taken out, the new document must be all that is left: Log.csv and
    // Log_1.csv were converted together with the new save and then deleted.
    std::erase_if(left, [&](const std::string& it) { return strangers.contains(it); });
    ASSERT_EQ(left, Names{"Log_9.pdf"});
    EXPECT_THAT(absent(cellsOf(rows(0, 5) + rows(10, 5) + rows(20, 5)), words("Log_9.pdf")),
                IsEmpty());
    // Rows from 50 on are only in the foreign CSV files, so one of their times on a page would
    // mean that such a file had been converted.
    EXPECT_THAT(words("Log_9.pdf"), Not(Contains("05:04:10050")));
    for (const auto& [name, content] : strangers) {
        EXPECT_EQ(readFile(files / name), content);
    }
}

TEST_F(PdfDocumentsTest, PermissionsAndTheUserPasswordHold) {
    const struct {
        bool print, copy, edit;
        std::string user;
    } cases[] = {
        {false, false, false, ""},
        {true, false, true, ""},
        {false, true, false, "Reader7"},
    };
    for (const auto& it : cases) {
        SCOPED_TRACE(it.user);
        clearDevice();
        settings.print = it.print;
        settings.copy = it.copy;
        settings.edit = it.edit;
        settings.user = it.user;
        build();
        ASSERT_EQ(save(rows(0, 3), true), 0);

        // The label with its colon stands directly before the verdict, so "allowed" cannot match
        // within "not allowed".
        const auto verdict = [](bool allowed) { return allowed ? "allowed" : "not allowed"; };
        // The owner password opens the document in all three cases, also in the one where a reader
        // needs a password of his own.
        const CommandResult checked = check("Log.pdf", settings.owner);
        EXPECT_EQ(checked.exitCode, 0) << checked.output;
        EXPECT_THAT(checked.output,
                    HasSubstr(std::string("print high resolution: ") + verdict(it.print)));
        EXPECT_THAT(checked.output,
                    HasSubstr(std::string("extract for any purpose: ") + verdict(it.copy)));
        EXPECT_THAT(checked.output, HasSubstr(std::string("modify anything: ") + verdict(it.edit)));
        if (!it.user.empty()) {
            // With a user password set, two separate programs must fail to open the document
            // without it. In the other cases it opens freely and only the permissions restrict it.
            EXPECT_NE(runCommand("pdftotext -q " + path("Log.pdf") + " -").exitCode, 0);
            EXPECT_NE(check("Log.pdf").exitCode, 0);
        }
        // The quotes keep an empty password as an argument of its own; without them pdftotext
        // would take the path for the password.
        EXPECT_THAT(absent(cellsOf(rows(0, 3)), words("Log.pdf", "-upw '" + it.user + "'")),
                    IsEmpty());
    }
}

TEST_F(PdfDocumentsTest, EveryCellOfALongAndOfAWideTableIsOnThePages) {
    const struct {
        int rows;
        int columns;
        // 900 rows force page breaks, and 40 columns are too many for the width of a page, so they
        // have to be split up, in both directions of the page.
        int32_t direction;
    } cases[] = {{900, 3, vnDATA_PAGE_DIRECTION_PORTRAIT},
                 {40, 40, vnDATA_PAGE_DIRECTION_PORTRAIT},
                 {40, 40, vnDATA_PAGE_DIRECTION_LANDSCAPE}};
    for (const auto& it : cases) {
        SCOPED_TRACE(it.columns);
        clearDevice();
        settings.direction = it.direction;
        descriptions = "Timestamp;";
        // Starts at 1 because the timestamp is the first column; the descriptions must have as
        // many entries as rows() makes cells.
        for (int column = 1; column < it.columns; ++column) {
            descriptions += "Motor" + std::to_string(column) + ';';
        }
        descriptions += "\r\n";
        build();
        const std::string text = rows(0, it.rows, it.columns);
        ASSERT_EQ(save(text, true), 0);

        EXPECT_EQ(check("Log.pdf").exitCode, 0);
        EXPECT_THAT(absent(cellsOf(text + descriptions), words("Log.pdf")), IsEmpty());
    }
}

// Each cell mixes scripts, so that a reader finds it whole only if every character is stored as
// itself and set at its own width.
TEST_F(PdfDocumentsTest, EveryCellInEveryScriptIsFoundInEachFont) {
    // No entry has a space or a semicolon, so each must come back from the page as one word. A
    // single character replaced or set too far apart would break it and make it absent.
    const std::string header[] = {"Charge:2024-03-07/Gr\u00f6\u00dfe=5\u00b5m",
                                  "\u6279\u6b21A-17 \u30c7\u30fc\u30bfB_3", "\uc628\ub3c4C.9(x)"};
    descriptions =
        "Timestamp;Temperatur[\u00b0C];\u6e29\u5ea6[\u00b0C];\uc555\ub825[bar];"
        "F\u00f6rderband;\r\n";
    const std::string text =
        "2024-03-07 05:04:03.010;12,5;-7,25;\u00d6lpumpe-3;\u6cf5-7/\u30dd\u30f3\u30d7;\r\n"
        "2024-03-07 05:04:03.020;99,75;1e+20;\ud38c\ud504#4;\u00e0\u00e9\u00ee\u00f5\u00fc;\r\n";
    // Relies on the font constants being consecutive numbers, from Courier to Batang.
    for (int32_t font = vnDATA_FONT_COURIER; font <= vnDATA_FONT_BATANG; ++font) {
        SCOPED_TRACE(font);
        clearDevice();
        settings.fontType = font;
        settings.title = "Report\u00b7\u62a5\u544a";
        // Alternates with the font, so both kinds of header are drawn without doubling the runs.
        // The header block and the header rows carry the same text, so the same words are expected
        // for either kind.
        settings.header = font % 2 == 0 ? vnDATA_HEADER_STANDARD : vnDATA_HEADER_USER_DEFINED;
        headerBlock = "sep=;\r\n" + header[0] + "\r\n" + header[1] + ' ' + header[2] + "\r\n\r\n";
        settings.headerRows = {{header[0], false}, {header[1] + ' ' + header[2], true}};
        build();
        ASSERT_EQ(save(text, true), 0);
        EXPECT_EQ(check("Log.pdf").exitCode, 0);
        EXPECT_THAT(absent(wordsOf(text + descriptions + header[0] + ' ' + header[1] + ' ' +
                                   header[2] + ' ' + settings.title),
                           words("Log.pdf")),
                    IsEmpty());
    }
}

// Where each word of the first page lies, by the word.
std::map<std::string, std::pair<float, float>> wordPlaces(const std::string& path) {
    const CommandResult boxes = runCommand("pdftotext -q -bbox -f 1 -l 1 " + path + " -");
    std::map<std::string, std::pair<float, float>> places;
    std::istringstream lines(boxes.output);
    for (std::string line; std::getline(lines, line);) {
        float top = 0;
        float bottom = 0;
        char word[64] = "";
        // %*f reads a number without storing or counting it, so a full match gives 3. Positions
        // run down from the top edge of the page. A word that occurs again keeps its first place,
        // and one longer than 63 bytes is stored cut off.
        if (std::sscanf(line.c_str(),
                        " <word xMin=\"%*f\" yMin=\"%f\" xMax=\"%*f\" yMax=\"%f\">%63[^<]", &top,
                        &bottom, word) == 3) {
            places.try_emplace(word, top, bottom - top);
        }
    }
    return places;
}

// Twenty header rows and an icon on a small page: the rows keep a readable size and their spacing,
// and the columns are shared evenly by the bands that they need.
TEST_F(PdfDocumentsTest, ATallHeaderStaysReadableAndTheBandsAreEven) {
    build();
    ASSERT_EQ(save(rows(0, 2), true), 0);
    // Makes the icon from a document of its own, the first page drawn as a small PNG. It is
    // written outside the device folder because clearDevice() follows, and is copied in
    // afterwards; -singlefile keeps a page number out of its name.
    runCommand("pdftoppm -singlefile -r 20 -png " + path("Log.pdf") + ' ' +
               (directory.path() / "logo").string());
    clearDevice();
    std::filesystem::copy_file(directory.path() / "logo.png", files / "logo.png");

    settings.format = vnDATA_PAGE_FORMAT_A5;
    settings.direction = vnDATA_PAGE_DIRECTION_LANDSCAPE;
    settings.header = vnDATA_HEADER_USER_DEFINED;
    settings.icon = "logo.png";
    for (int row = 1; row <= 20; ++row) {
        // Two digits throughout, H01 to H20, give each row a first word by which its place can be
        // looked up.
        const std::string number = (row < 10 ? "H0" : "H") + std::to_string(row);
        settings.headerRows.push_back({number + " Charge 4711, Linie 3, Schicht Nacht", row == 20});
    }
    descriptions = "Timestamp;";
    for (int column = 1; column < 15; ++column) {
        descriptions += "Motor" + std::to_string(column) + ';';
    }
    descriptions += "\r\n";
    build();
    const std::string text = rows(0, 60, 15);
    ASSERT_EQ(save(text, true), 0);
    EXPECT_THAT(absent(cellsOf(text + descriptions), words("Log.pdf")), IsEmpty());

    const auto places = wordPlaces(path("Log.pdf"));
    for (int row = 1; row < 20; ++row) {
        const auto at = [&](int it) {
            // at() throws for a word that is not there, so a header row missing from the first
            // page fails the test too.
            return places.at((it < 10 ? "H0" : "H") + std::to_string(it));
        };
        EXPECT_GE(at(row).second, 6.4) << row;  // the height of a word in 7 pt
        // Each distance between neighbouring rows may differ by half a point at most from that
        // between rows 1 and 2, so rows pushed together towards the end would be noticed.
        EXPECT_NEAR(at(row + 1).first - at(row).first, at(2).first - at(1).first, 0.5) << row;
    }

    // "Columns 2 to 6 of 15" heads each band.
    const std::string content = runCommand("pdftotext -q -raw " + path("Log.pdf") + " -").output;
    // The example caption gives a width of 5. The 14 columns beside the timestamp may fall into
    // bands of 5, 5 and 4, whose widths differ by 1, but not into 6, 6 and 2. The set is sorted,
    // so its ends are the narrowest and the widest band.
    std::set<int> bandWidths;
    for (const auto& caption : llvm::split(content, "Columns ")) {
        int first = 0;
        int last = 0;
        if (std::sscanf(caption.str().c_str(), "%d to %d of 15", &first, &last) == 2) {
            bandWidths.insert(last - first + 1);
        }
    }
    ASSERT_FALSE(bandWidths.empty());
    EXPECT_LE(*bandWidths.rbegin() - *bandWidths.begin(), 1);
}

TEST_F(PdfDocumentsTest, MoreThanTheBufferOfWaitingTextIsAllConverted) {
    build();
    const std::string single = rows(0, 7000);
    // Makes sure that the save is large enough for this test; if rows() ever became shorter, the
    // test would stop here instead of passing without meaning.
    ASSERT_GT(single.size(), 199999U);
    ASSERT_EQ(save(single), 0);
    ASSERT_EQ(filesOnDisk(), Names{"Log.pdf"});
    EXPECT_THAT(absent(cellsOf(single), words("Log.pdf")), IsEmpty());

    // Three saves that wait, also across a reset, because their documents could not be made.
    faults().failCallsNamed("PdfCreateDocument", 0, host::Faults::ForGood);
    std::string waiting;
    for (int n = 0; n < 3; ++n) {
        // Numbers from 10000 on do not occur in the first document, so finding these rows later
        // proves that they were converted now. The answer of save() is not checked, since the
        // conversion it sets off fails; the count of waiting files shows that the rows were
        // stored.
        waiting += rows(10000 + n * 2500, 2500);
        save(rows(10000 + n * 2500, 2500));
    }
    faults().clear();
    ASSERT_EQ(intermediateFiles().size(), 3U);
    side().saveWriter().reset(false);
    ASSERT_EQ(side().convert(false, true), 0);
    EXPECT_THAT(intermediateFiles(), IsEmpty());
    EXPECT_THAT(absent(cellsOf(waiting), wordsOfDocuments()), IsEmpty());
}

// Whichever call fails, the conversion says so, and the rows stay waiting until a document that
// holds them has been written.
TEST_F(PdfDocumentsTest, AFailedConversionLeavesTheFilesWaitingAndNoBrokenDocument) {
    const std::string saved = rows(0, 5) + rows(10, 5);
    // Lets one call after another fail, on a fresh device each time, and ends with the first
    // conversion that the fault did not reach. struck() goes on counting across the passes, hence
    // the comparison with its earlier value.
    for (uint64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        clearDevice();
        build();
        ASSERT_EQ(save(rows(0, 5)), 0);
        ASSERT_EQ(save(rows(10, 5)), 0);
        const Names waiting = filesOnDisk();
        ASSERT_EQ(waiting.size(), 2U);

        const uint64_t struckBefore = faults().struck();
        faults().failCall(n);
        const Status status = side().convert(false, true);
        faults().clear();
        if (faults().struck() == struckBefore) {
            EXPECT_EQ(status, 0);
            break;
        }
        // A failed conversion must leave just the waiting files, without a half-written document.
        // FileDelete is the exception: the waiting files are deleted once the document exists, so
        // by then the device has changed. The repetition must succeed in either case, and rows may
        // then be in two documents.
        if (status != 0 && faults().lastStruck() != "FileDelete") {
            EXPECT_EQ(filesOnDisk(), waiting) << faults().lastStruck();
        }
        ASSERT_EQ(side().convert(false, true), 0) << faults().lastStruck();
        EXPECT_THAT(intermediateFiles(), IsEmpty());
        EXPECT_THAT(absent(cellsOf(saved), wordsOfDocuments()), IsEmpty());
    }
}

// However much waits, a document is made of at most 16 MiB of text, the oldest; the rest waits.
TEST_F(PdfDocumentsTest, ADocumentTakesNoMoreTextThanItsLimitAndTheRestWaits) {
    build();
    IStorageWriter& writer = side().saveWriter();
    // With the letter in front and the three characters behind it, each save is exactly 2 MiB.
    // Eight make 16 MiB and the ninth, from 'i', has to wait for the second conversion.
    const std::string cell(2 * 1024 * 1024 - 4, 'c');  // eight fill a document
    std::vector<std::string> saves;
    for (char row = 'a'; row < 'j'; ++row) {
        saves.push_back(std::string(1, row) + cell + ";\r\n");
        // Goes to the writer directly instead of through save(), so that no conversion starts
        // before all nine files are waiting.
        writer.prepare(saves.back(), headerBlock, descriptions);
        ASSERT_EQ(writer.write(), 0);
    }
    ASSERT_EQ(intermediateFiles().size(), 9U);

    ASSERT_EQ(side().convert(false, true), 0);
    EXPECT_EQ(intermediateFiles().size(), 1U);
    ASSERT_EQ(side().convert(false, true), 0);
    EXPECT_THAT(intermediateFiles(), IsEmpty());
    EXPECT_EQ(filesOnDisk(), (Names{"Log.pdf", "Log_1.pdf"}));
}

TEST_F(PdfDocumentsTest, WithoutItsServiceKeyOrSecurityNothingIsConvertedOrLost) {
    using vorn::Pdf::IPdfService;
    // Lives outside the cases because one lambda puts the key phrase here and the other takes it
    // back from here.
    std::string keyPhrase;
    const struct {
        const char* name;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
    } cases[] = {
        {"service", [&] { services().withdraw(IPdfService::kName); },
         [&] { services().offer(IPdfService::kName); }},
        {"key phrase",
         [&] {
             keyPhrase = secrets().get(LibrarySetting::KeyPhrase);
             secrets().remove(LibrarySetting::KeyPhrase);
         },
         [&] { secrets().set(LibrarySetting::KeyPhrase, keyPhrase); }},
        {"security", [&] { settings.user = settings.owner; }, [&] { settings.user.clear(); }},
    };
    for (const auto& it : cases) {
        SCOPED_TRACE(it.name);
        build();
        ASSERT_EQ(save(rows(0, 5)), 0);
        const Names waiting = filesOnDisk();
        it.breakIt();
        // Cleared after the break, so that the error counted below comes from the conversion
        // itself.
        events().clear();
        EXPECT_LT(side().convert(false, true), 0);
        EXPECT_EQ(filesOnDisk(), waiting);
        EXPECT_GE(events().count(vnDATA_ERR_FILE_SYSTEM), 1U);
        it.mendIt();
        ASSERT_EQ(side().convert(false, true), 0);
        EXPECT_THAT(intermediateFiles(), IsEmpty());
        EXPECT_THAT(absent(cellsOf(rows(0, 5)), wordsOfDocuments()), IsEmpty());
        clearDevice();
    }
}

// A change of the file type in the configuration waits for a new file side.
TEST_F(PdfDocumentsTest, TheFileTypeThatTheFileSideWasBuiltWithStaysInForce) {
    const struct {
        int32_t builtWith;
        Names left;
    } cases[] = {
        {vnDATA_FILE_TYPE_CSV, {"ExportedLog.csv", "Log.csv"}},
        {vnDATA_FILE_TYPE_PDF, {"ExportedLog.pdf", "Log.pdf"}},
    };
    for (const auto& it : cases) {
        SCOPED_TRACE(it.builtWith);
        clearDevice();
        settings.fileType = it.builtWith;
        build();
        // Switched to the other type after build() and before anything is written, so the names
        // found on the device tell which of the two was followed.
        settings.fileType =
            it.builtWith == vnDATA_FILE_TYPE_CSV ? vnDATA_FILE_TYPE_PDF : vnDATA_FILE_TYPE_CSV;
        ASSERT_EQ(save(rows(0, 3), true), 0);
        const std::string exported = rows(10, 3);
        side().exportWriter().prepare(exported, headerBlock, descriptions);
        ASSERT_EQ(side().exportWriter().write(), 0);
        // The first argument selects the exports. With CSV in force the call must succeed as well
        // and leave the files as they are.
        ASSERT_EQ(side().convert(true, true), 0);
        EXPECT_EQ(filesOnDisk(), it.left);
        EXPECT_EQ(side().writesPdf(), it.builtWith == vnDATA_FILE_TYPE_PDF);
    }
}

TEST_F(PdfDocumentsTest, AnExportBecomesADocumentWithoutItsHeaderBlockAndItsCsvFileGoes) {
    build();
    IStorageWriter& exports = side().exportWriter();
    const std::string text = rows(0, 4);
    exports.prepare(text, headerBlock, descriptions);
    ASSERT_EQ(exports.write(), 0);
    ASSERT_EQ(side().convert(true, true), 0);
    ASSERT_EQ(filesOnDisk(), Names{"ExportedLog.pdf"});
    const Words shown = words("ExportedLog.pdf");
    EXPECT_THAT(absent(cellsOf(text + descriptions), shown), IsEmpty());
    // The separator line would come out as one word, since words() splits only at white space;
    // finding it would mean that the header block had been printed.
    EXPECT_THAT(shown, Not(Contains("sep=;")));
}

}  // namespace
}  // namespace test
