#include <set>
#include <sstream>

#include "host/os/System.h"
#include "host/services/PdfService.h"
#include "tests/host/ServicesTest.h"

namespace test {
namespace {

using namespace vorn::Pdf;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using Error = ErrorID::PfdServiceErrors;
using Rows = std::vector<Names>;

std::string timeStamp(int row) {
    return "2024 03 07 05:04:03:" + std::to_string(1000 + row);
}

// A heading and rows of numbers that all differ.
Rows samples(int rowCount, int columnCount) {
    Rows rows{{"Timestamp"}};
    for (int column = 1; column < columnCount; ++column) {
        rows[0].push_back("line.motor[" + std::to_string(column) + "].speed");
    }
    for (int row = 0; row < rowCount; ++row) {
        rows.push_back({timeStamp(row)});
        for (int column = 1; column < columnCount; ++column) {
            rows.back().push_back(std::to_string(row * 100 + column) + ",25");
        }
    }
    return rows;
}

size_t occurrences(const std::string& text, llvm::StringRef piece) {
    return llvm::StringRef(text).count(piece);
}

class PdfServiceTest : public ServicesTest, public IErrorHandler, public vorn::Storage::IOutStream {
protected:
    void onError(Error code, const char* /*text*/) override { errors.push_back(code); }
    void onInternalError(uint32_t code, uint32_t /*detail*/) override { ADD_FAILURE() << code; }
    void onInternalResult(vorn::Log::EventRef& /*event*/) override { ADD_FAILURE(); }
    void write(const void* data, uint32_t length) override {
        ++writes;
        writeFile(path, {static_cast<const char*>(data), length});
    }
    void flush() override {}

    void begin(const PageSettings& page = {}) {
        errors.clear();
        writes = 0;
        document = static_cast<IPdfService&>(*find<vorn::IService>(IPdfService::kName))
                       .createDocument(page, *this);
    }

    void text(const std::string& text) { document->writeText(text.data(), text.size(), 0, 0); }

    void beginHeader() {
        document->beginHeader();
        document->setTextStyle(TextStyle::Title);
        text("Batch report");
        document->setTextStyle(TextStyle::Body);
        document->newLine();
    }

    void standardHeader(const std::string& lines = "Line 3\r\nOperator: Smith\r\n\r") {
        beginHeader();
        text(lines);
        document->endHeader();
    }

    void ownHeader(const char* icon) {
        const float widths[] = {70, 30};
        beginHeader();
        document->beginTable({.columnWidths = widths, .columnCount = 2, .rowShades = 1}, 0, 0);
        for (const char* row : {"Line 3", "Operator: Smith", "Batch 4711"}) {
            text(row);
            if (row[0] == 'O') {
                document->horizontalRule(1);
            }
            document->newLine();
        }
        document->nextCell();
        document->image({.name = icon}, true, 0, 1);
        document->endTable();
        document->endHeader();
    }

    // Also writes the document.
    void table(const Rows& rows) {
        const std::vector<float> widths(rows[0].size(), 100);
        const auto count = static_cast<uint32_t>(widths.size());
        document->beginTable({widths.data(), count, {0, 0, 0}, 1, 1, 1, 2, true, false}, 0, 0);
        for (const Names& row : rows) {
            for (const std::string& cell : row) {
                text(cell);
                if (&cell != &row.back()) {
                    document->nextCell();
                }
            }
            document->nextRow();
        }
        document->write(*this);
    }

    CommandResult run(const std::string& tool, const std::string& rest = "") {
        return runCommand(tool + " " + path.string() + " " + rest);
    }

    // Only what lies on the paper is read.
    std::string read(const std::string& options = "-layout") {
        EXPECT_THAT(errors, ElementsAre());
        EXPECT_EQ(writes, 1);
        const CommandResult check = run("qpdf --check");
        EXPECT_EQ(check.exitCode, 0) << check.output;
        return run("pdftotext -q " + options, "-").output;
    }

    // Every cell stands, undivided, in a line that begins with its row's first cell.
    void expectEveryCell(const Rows& rows) {
        std::map<std::string, std::set<std::string>> found;
        std::istringstream lines(read());
        for (std::string line; std::getline(lines, line);) {
            const llvm::StringRef trimmed = llvm::StringRef(line).trim();
            const size_t keyLength = (trimmed.startswith("T") ? rows[0] : rows[1])[0].size();
            std::istringstream cells(trimmed.substr(keyLength).str());
            for (std::string cell; cells >> cell;) {
                found[trimmed.take_front(keyLength).str()].insert(cell);
            }
        }
        for (const Names& row : rows) {
            ASSERT_EQ(found[row[0]], std::set(row.begin() + 1, row.end())) << row[0];
        }
    }

    const std::filesystem::path path = files / "Report.pdf";
    std::vector<Error> errors;
    int writes = 0;
    Tevik::Pointer<DocStream> document;
};

TEST_F(PdfServiceTest, EveryPageOfALongTableHasHeaderHeadingAndNumber) {
    const Rows rows = samples(4000, 4);
    begin({.font = vnDATA_FONT_HELVETICA});
    standardHeader();
    table(rows);
    expectEveryCell(rows);

    const std::string content = read();
    const size_t pages = occurrences(content, "\f");
    EXPECT_GT(pages, 50U);
    for (const char* repeated : {"Batch report", "Line 3", "Operator: Smith", "Timestamp"}) {
        EXPECT_EQ(occurrences(content, repeated), pages) << repeated;
    }
    EXPECT_THAT(content, HasSubstr("Page 2 of " + std::to_string(pages)));
}

TEST_F(PdfServiceTest, AWideTableLosesNoCell) {
    const Rows rows = samples(70, 40);
    begin();
    ownHeader("");
    table(rows);
    expectEveryCell(rows);
}

TEST_F(PdfServiceTest, OddRowsAndHugeCellsAndHeadersLoseNothingOnTheSmallestPage) {
    std::string prose;
    std::string headerLines;
    for (int i = 0; i < 1500; ++i) {
        prose += "word ";
        headerLines += i < 60 ? "note\r\n" : "";
    }
    begin({0, vnDATA_PAGE_FORMAT_A5, vnDATA_PAGE_MARGIN_WIDE, vnDATA_PAGE_DIRECTION_LANDSCAPE});
    standardHeader(headerLines);
    table({{"Time", std::string(3000, '#')},
           {},
           {"short"},
           {"long", prose, std::string(700, '*'), "surplus"}});

    const std::string content = read("-raw");
    EXPECT_EQ(occurrences(content, "word"), 1500U);
    EXPECT_EQ(occurrences(content, "#"), 3000U);
    EXPECT_EQ(occurrences(content, "*"), 700U);
    EXPECT_EQ(occurrences(content, "surplus"), 1U);
    EXPECT_EQ(occurrences(content, "note"), 60 * occurrences(content, "\f"));
}

TEST_F(PdfServiceTest, EachFontShowsWhatItCan) {
    const struct {
        int32_t font;
        const char* name;
        const char* given;
        const char* shown = given;
    } cases[] = {
        {0, "Courier", "°Cµmäß€"},
        {1, "Helvetica",
         "gr\xF6\xDF"
         "er",
         "größer"},
        {2, "Times", "a温b"},
        {2, "SimSun", "a温b"},
        {7, "Helvetica", "d-1 データ"},
        {12, "Times", "a\U0001F600b", "a?b"},
        {3, "SimSun", "温度"},
        {4, "SimHei", "压力"},
        {5, "MingLiU", "溫度"},
        {6, "MS-Mincho", "温度"},
        {7, "MS-Gothic", "データ"},
        {8, "MS-PMincho", "圧力"},
        {9, "MS-PGothic", "ひらがな"},
        {10, "DotumChe", "온도"},
        {11, "Dotum", "압력"},
        {12, "Batang", "온도"},
        {13, "Courier", "plain"},
        {-1, "Courier", "plain"},
    };
    for (const auto& it : cases) {
        SCOPED_TRACE(it.font);
        begin({.font = it.font});
        table({{"Text"}, {it.given}});
        EXPECT_THAT(read(), HasSubstr(it.shown));
        EXPECT_THAT(run("pdffonts").output, HasSubstr(it.name));
    }
}

TEST_F(PdfServiceTest, FormatDirectionAndMarginPlaceTheText) {
    const struct {
        PageSettings page;
        const char* size;
        const char* left;
    } cases[] = {
        {{0, 0, 0, 0}, "595.* height=\"841", "72"},   {{0, 1, 1, 1}, "612.* height=\"792", "36"},
        {{0, 2, 2, 2}, "1008.* height=\"612", "54"},  {{0, 3, 3, 1}, "841.* height=\"1190", "144"},
        {{0, 99, -1, 7}, "595.* height=\"841", "72"},
    };
    for (const auto& it : cases) {
        begin(it.page);
        text("Here");
        document->write(*this);
        const std::string boxes = read("-bbox");
        EXPECT_THAT(boxes, ContainsRegex(std::string("<page width=\"") + it.size));
        EXPECT_THAT(boxes, HasSubstr(std::string("xMin=\"") + it.left + "."));
    }
}

TEST_F(PdfServiceTest, AnIconIsShownIfItCanBeAndNeverKeepsTheRecordsBack) {
    begin();
    table(samples(1, 2));
    for (const std::string format : {"png", "jpeg"}) {
        run("pdftoppm -singlefile -r 20 -" + format, (files / "logo").string());
    }
    const std::string png = readFile(files / "logo.png");
    const std::string jpeg = readFile(files / "logo.jpg");
    writeFile(files / "cut.png", png.substr(0, png.size() / 2));
    writeFile(files / "cut.jpg", jpeg.substr(0, jpeg.size() - 10));
    writeFile(files / "odd.jpg", "\xFF\xD8 \xFF\xDA \xFF\xD9");

    for (const std::string icon :
         {"logo.png", "Disk:logo.jpg", "cut.png", "cut.jpg", "odd.jpg", "none.png"}) {
        SCOPED_TRACE(icon);
        const bool usable = icon.find("logo") != std::string::npos;
        begin();
        ownHeader(icon.c_str());
        table(samples(1, 2));
        EXPECT_THAT(read(), HasSubstr(timeStamp(0)));
        EXPECT_EQ(occurrences(run("pdfimages -list").output, " rgb "), usable ? 1U : 0U);
        EXPECT_EQ(occurrences(journal(), icon), usable ? 0U : 1U);
    }
}

TEST_F(PdfServiceTest, PasswordsAndPermissionsHold) {
    for (const uint32_t allowed : {0U, Permission::kPrint, Permission::kCopy, Permission::kEdit}) {
        begin();
        document->setSecurity("owner", "lösen", allowed);
        table(samples(1, 2));
        const auto verdict = [&](uint32_t it) { return allowed == it ? "allowed" : "not allowed"; };
        const CommandResult check = run("qpdf --check --password=owner");
        EXPECT_EQ(check.exitCode, 0);
        for (const std::string& line :
             {std::string("R = 3"),
              std::string("print high resolution: ") + verdict(Permission::kPrint),
              std::string("extract for any purpose: ") + verdict(Permission::kCopy),
              std::string("modify anything: ") + verdict(Permission::kEdit)}) {
            EXPECT_THAT(check.output, HasSubstr(line));
        }
    }
    EXPECT_NE(run("pdftotext", "-").exitCode, 0);
    EXPECT_THAT(run("pdftotext -upw l\xF6sen", "-").output, HasSubstr(timeStamp(0)));

    begin();
    document->setSecurity("owner", "", 0);
    table(samples(1, 2));
    EXPECT_THAT(read(), HasSubstr(timeStamp(0)));
}

TEST_F(PdfServiceTest, NothingIsWrittenAfterRefusedSecurityOrACallOutOfOrder) {
    const std::string longest(32, 'x');
    for (const auto& [owner, user] : std::vector<std::pair<std::string, std::string>>{
             {"", "user"}, {"same", "same"}, {longest + "a", longest + "b"}}) {
        begin();
        document->setSecurity(owner.c_str(), user.c_str(), 0);
        table(samples(1, 2));
        EXPECT_THAT(errors, ElementsAre(Error::SecurityRefused, Error::NotWritten));
    }
    begin();
    document->nextRow();
    table(samples(1, 2));
    EXPECT_THAT(errors, ElementsAre(Error::WrongOrder, Error::NotWritten));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PdfServiceTest, EveryCallThatIsStruckIsReportedAndLeavesNoDocument) {
    host::Faults& faults = controller.system().faults();
    for (uint64_t n = 1; writes == 0; ++n) {
        ASSERT_EQ(faults.struck(), n - 1);
        faults.failCall(n);
        begin();
        if (document) {
            document->setSecurity("owner", "", 0);
            ownHeader("");
            table(samples(1, 2));
        }
        ASSERT_EQ(errors.empty(), faults.struck() < n) << faults.lastStruck();
        ASSERT_EQ(errors.empty(), writes == 1) << faults.lastStruck();
    }
    EXPECT_EQ(faults.lastStruck(), "PdfWrite");
}

}  // namespace
}  // namespace test
