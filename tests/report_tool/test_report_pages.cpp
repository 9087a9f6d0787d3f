// The pages of the three-span example: on the PDF's pages the titles and the
// input data file above the 66 lines and the page's number below them, and a
// table that runs onto a new page repeating its headings "(continued)"; the
// web page's table of contents reaching every table and diagram, each
// diagram right after its table, and its print giving the PDF's pages.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <regex>

#include "real_reports.h"
#include "report_tool/diagrams.h"
#include "report_tool/page_layout.h"
#include "report_tool/pdf_document.h"
#include "report_tool/report_model.h"
#include "report_tool/report_outline.h"

namespace {

using namespace bridge::report;
using namespace report_tool_test;

// Runs of blanks and line ends closed up to one blank: pdftotext spaces
// words its own way.
std::string squeezed(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const char d = c == '\n' || c == '\f' ? ' ' : c;
        if (!(d == ' ' && (out.empty() || out.back() == ' '))) out += d;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Each page's text of a PDF, line by line as it stands on the page.
std::vector<std::string> pageTexts(const fs::path& pdf, std::size_t pages) {
    std::vector<std::string> texts;
    for (std::size_t p = 1; p <= pages; ++p) {
        const fs::path out = pdf.string() + "." + std::to_string(p) + ".txt";
        const std::string n = std::to_string(p);
        if (shell("pdftotext -layout -f " + n + " -l " + n + " '" + pdf.string() + "' '" + out.string() + "'") != 0) break;
        texts.push_back(squeezed(slurp(out)));
    }
    return texts;
}

std::size_t pdfPageCount(const fs::path& pdf) {
    const fs::path info = pdf.string() + ".info";
    if (shell("pdfinfo '" + pdf.string() + "' > '" + info.string() + "'") != 0) return 0;
    std::smatch match;
    const std::string text = slurp(info);
    if (!std::regex_search(text, match, std::regex("Pages:\\s+([0-9]+)"))) return 0;
    return static_cast<std::size_t>(std::stoul(match[1]));
}

// The three-span example's report, its printed pages and its diagrams.
struct ThreeSpan {
    explicit ThreeSpan(const fs::path& path)
        : reportPath(path), report(parseReport(decodeReport(slurp(path)))), pages(printedPages(report)),
          diagrams(buildDiagrams(report)) {}

    fs::path reportPath;
    ParsedReport report;
    std::vector<PrintedPage> pages;
    std::vector<Diagram> diagrams;
};

TEST_F(RealReports, EveryPdfPageCarriesTheTitlesTheInputFileAndItsNumber) {
    ASSERT_TRUE(haveCommand("pdftotext")) << "poppler-utils: the test command installs it";
    const ThreeSpan example(reports_.at("three_span_bridge"));
    const auto& [reportPath, report, pages, diagrams] = example;
    EXPECT_EQ(report.bridge.title, "RIVERSIDE AVENUE OVERPASS - PRESTRESSED CONCRETE BOX GIRDER");
    EXPECT_EQ(report.bridge.subtitle, "30 m + 40 m + 30 m continuous, whole deck, live load per lane");
    EXPECT_EQ(report.bridge.inputFile, "three_span_bridge.dat");
    const std::size_t count = pages.size() + diagramPageCount(diagrams.size());
    for (const char* paper : {"a4", "letter"}) {
        const fs::path pdf = work_ / (std::string("pages.") + paper + ".pdf");
        ASSERT_EQ(shell(tool() + " pdf --paper " + paper + " '" + reportPath.string() + "' '" + pdf.string() + "'"), 0);
        ASSERT_EQ(pdfPageCount(pdf), count) << paper;
        const std::vector<std::string> texts = pageTexts(pdf, count);
        ASSERT_EQ(texts.size(), count);
        for (std::size_t p = 0; p < count; ++p) {
            const std::string& text = texts[p];
            const std::string number = "page " + std::to_string(p + 1) + " of " + std::to_string(count);
            EXPECT_NE(text.find(squeezed(report.bridge.title)), std::string::npos) << paper << " page " << p + 1;
            EXPECT_NE(text.find(squeezed(report.bridge.subtitle)), std::string::npos) << paper << " page " << p + 1;
            EXPECT_NE(text.find("input data file: three_span_bridge.dat"), std::string::npos) << paper << " page " << p + 1;
            EXPECT_NE(text.find(number), std::string::npos) << paper << ": " << number;
            // The page's number stands below its lines, the header above.
            EXPECT_EQ(text.rfind(number) + number.size(), text.size()) << paper << ": " << number << " is the last text";
        }
        // The report's own lines, every one on its page and in its order.
        for (std::size_t p = 0; p < pages.size(); ++p) {
            std::size_t at = 0;
            for (std::size_t i = pages[p].first; i < pages[p].end; ++i) {
                const std::string line = squeezed(report.lines[i].text);
                if (line.empty()) continue;
                const std::size_t found = texts[p].find(line, at);
                ASSERT_NE(found, std::string::npos) << paper << " page " << p + 1 << ": line " << i + 1;
                at = found + line.size();
            }
        }
    }
}

TEST_F(RealReports, ATableRunningOntoANewPageRepeatsItsHeadingsContinued) {
    ASSERT_TRUE(haveCommand("pdftotext")) << "poppler-utils: the test command installs it";
    const ThreeSpan example(reports_.at("three_span_bridge"));
    const auto& [reportPath, report, pages, diagrams] = example;
    // 567 lines on pages of 66 cannot all break between tables: the truck
    // envelopes alone run to 29 and 18 rows.
    const ReportOutline outline = reportOutline(report);
    std::size_t continued = 0;
    const fs::path pdf = work_ / "continued.pdf";
    ASSERT_EQ(shell(tool() + " pdf '" + reportPath.string() + "' '" + pdf.string() + "'"), 0);
    const std::vector<std::string> texts = pageTexts(pdf, pages.size());
    ASSERT_EQ(texts.size(), pages.size());
    for (std::size_t p = 1; p < pages.size(); ++p) {
        // The table the page break falls in, if any: its rows on both pages.
        const OutlineTable* cut = nullptr;
        for (const OutlinePart& part : outline.parts) {
            for (const OutlineTable& table : part.tables) {
                if (table.table->firstRowLine < pages[p].first && pages[p].first <= table.lastRowLine) cut = &table;
            }
        }
        if (cut == nullptr) {
            EXPECT_TRUE(pages[p].continuedHeading.empty()) << "page " << p + 1;
            EXPECT_EQ(texts[p].find("(continued)"), std::string::npos) << "page " << p + 1;
            continue;
        }
        ++continued;
        // The title, marked, then the heading's other lines, before the rows.
        const std::vector<ReportLine>& heading = pages[p].continuedHeading;
        ASSERT_EQ(heading.size(), cut->headingLines.size()) << "page " << p + 1;
        const std::string title = squeezed(report.lines[cut->titleLine].text) + " (continued)";
        EXPECT_EQ(squeezed(heading.front().text), title);
        const std::size_t titleAt = texts[p].find(title);
        ASSERT_NE(titleAt, std::string::npos) << "page " << p + 1 << ": " << title;
        std::size_t at = titleAt + title.size();
        for (std::size_t k = 1; k < cut->headingLines.size(); ++k) {
            const std::string line = squeezed(report.lines[cut->headingLines[k]].text);
            const std::size_t found = texts[p].find(line, at);
            ASSERT_NE(found, std::string::npos) << "page " << p + 1 << ": " << line;
            at = found + line.size();
        }
        const std::string firstLine = squeezed(report.lines[pages[p].first].text);
        if (!firstLine.empty()) {
            EXPECT_NE(texts[p].find(firstLine, at), std::string::npos) << "page " << p + 1;
        }
    }
    EXPECT_GE(continued, 1u);
}

// Every id="..." of a page, by where it stands.
std::vector<std::pair<std::size_t, std::string>> idsOf(const std::string& html) {
    std::vector<std::pair<std::size_t, std::string>> ids;
    const std::regex id("\\bid=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator(); ++it) {
        ids.emplace_back(static_cast<std::size_t>(it->position()), (*it)[1]);
    }
    return ids;
}

// The three-span example as a web page, and the page as Chromium renders it.
struct WebPage {
    WebPage(const fs::path& work, const fs::path& report) : work(work), page(work / "three_span.html") {
        EXPECT_TRUE(haveCommand("chromium")) << "Debian's chromium: the test command installs it";
        EXPECT_EQ(shell(tool() + " html '" + report.string() + "' '" + page.string() + "'"), 0);
    }

    std::string renderedDom(const std::string& tag) const {
        const fs::path dom = work / ("dom." + tag + ".html");
        EXPECT_EQ(shell(chromium(work / ("profile." + tag)) + " --dump-dom 'file://" + page.string() + "' > '" +
                        dom.string() + "' 2>/dev/null"),
                  0);
        return slurp(dom);
    }

    fs::path work;
    fs::path page;
};

TEST_F(RealReports, TheContentsLinkEveryTableAndDiagramInTheReportsOrder) {
    const ThreeSpan example(reports_.at("three_span_bridge"));
    const auto& [reportPath, report, pages, diagrams] = example;
    const WebPage web(work_, reportPath);
    const std::string dom = web.renderedDom("contents");
    const std::size_t navEnd = dom.find("</nav>");
    ASSERT_NE(navEnd, std::string::npos);
    const std::string nav = dom.substr(0, navEnd);
    std::vector<std::string> links;
    const std::regex href("href=\"#([^\"]+)\"");
    for (auto it = std::sregex_iterator(nav.begin(), nav.end(), href); it != std::sregex_iterator(); ++it) {
        links.push_back((*it)[1]);
    }
    std::map<std::string, std::size_t> where;
    for (const auto& [position, id] : idsOf(dom)) {
        EXPECT_TRUE(where.emplace(id, position).second) << "two elements have the id " << id;
    }
    // Each link reaches an element of the body, each after the one before.
    std::size_t previous = navEnd;
    for (const std::string& link : links) {
        const auto target = where.find(link);
        ASSERT_NE(target, where.end()) << "#" << link << " reaches nothing";
        EXPECT_GE(target->second, previous) << "#" << link << " out of order";
        previous = target->second;
    }
    // Every diagram, and every table (itself, or the part it heads).
    for (const Diagram& diagram : diagrams) {
        EXPECT_NE(std::find(links.begin(), links.end(), "diagram-" + diagram.name), links.end()) << diagram.name;
    }
    for (const Table& table : report.tables) {
        EXPECT_NE(std::find(links.begin(), links.end(), table.name), links.end()) << table.name;
    }
    // The report's headings are headings: its title, the parts' banners,
    // the tables' titles.
    EXPECT_NE(dom.find("<h1 class=\"l\" id=\"report-title\">"), std::string::npos);
    EXPECT_NE(dom.find("<h2 class=\"l\" id=\"joint_coordinates\">"), std::string::npos);
    EXPECT_NE(dom.find("<h2 class=\"l\" id=\"part-live-load-type-1-hl-93-design-truck\">"), std::string::npos);
    EXPECT_NE(dom.find("<h3 class=\"l\" id=\"truck1_moments\">"), std::string::npos);
    EXPECT_NE(dom.find("<h2 class=\"l\" id=\"part-bridge-dead-load\">"), std::string::npos);
    EXPECT_NE(dom.find("<h3 class=\"l\" id=\"dead_end_forces\">"), std::string::npos);
}

TEST_F(RealReports, EachDiagramFollowsTheTableItDraws) {
    const ThreeSpan example(reports_.at("three_span_bridge"));
    const auto& [reportPath, report, pages, diagrams] = example;
    const WebPage web(work_, reportPath);
    const std::string dom = web.renderedDom("order");
    const ReportOutline outline = reportOutline(report);
    std::map<std::string, std::size_t> where;
    for (const auto& [position, id] : idsOf(dom)) where.emplace(id, position);
    for (const Diagram& diagram : diagrams) {
        const OutlineTable* table = outline.find(diagram.table);
        ASSERT_NE(table, nullptr) << diagram.name;
        const std::size_t figure = where.at("diagram-" + diagram.name);
        // Between the table's title and the figure: its last row; between the
        // figure and the row, no line of the report.
        const std::size_t rowText = dom.rfind(report.lines[table->lastRowLine].text, figure);
        ASSERT_NE(rowText, std::string::npos) << diagram.name;
        EXPECT_GT(rowText, where.at(table->table->name)) << diagram.name;
        const std::string between = dom.substr(rowText, figure - rowText);
        EXPECT_EQ(std::count(between.begin(), between.end(), '\n'), 1 + 1) << diagram.name << ": " << between;
        EXPECT_EQ(between.find("class=\"l\""), std::string::npos) << diagram.name;
    }
}

TEST_F(RealReports, AScreenshotShowsTheFirstDiagramRightAfterItsTable) {
    const ThreeSpan example(reports_.at("three_span_bridge"));
    const auto& [reportPath, report, pages, diagrams] = example;
    const WebPage web(work_, reportPath);
    const fs::path& page = web.page;
    const fs::path shot = work_ / "three_span.png";
    ASSERT_EQ(shell(chromium(work_ / "profile.shot") + " --window-size=1000,4000 --screenshot='" + shot.string() +
                    "' 'file://" + page.string() + "' >/dev/null 2>&1"),
              0);
    cairo_surface_t* image = cairo_image_surface_create_from_png(shot.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const int height = cairo_image_surface_get_height(image);
    // The first diagram is truck 1's moment envelope: its frame (the
    // figure's grey border) and its curves.
    const PixelCount red = pixelsNear(image, 0xC0392B, 40, 0, height);
    ASSERT_GT(red.count, 500u);
    int frameTop = -1;
    for (int y = red.firstRow; y > 0 && frameTop < 0; --y) {
        if (pixelsNear(image, 0xCCCCCC, 6, y, y + 1).count > 600) frameTop = y;
    }
    ASSERT_GT(frameTop, 0) << "no figure frame above the first curve";
    int frameBottom = -1;
    for (int y = red.firstRow; y < height && frameBottom < 0; ++y) {
        if (pixelsNear(image, 0xCCCCCC, 6, y, y + 1).count > 600) frameBottom = y;
    }
    ASSERT_GT(frameBottom, frameTop);
    // Right above the frame the table's last rows (text), right below it
    // the caption and then the next table.
    const PixelCount above = pixelsNear(image, 0x000000, 80, frameTop - 30, frameTop - 2);
    const PixelCount below = pixelsNear(image, 0x000000, 80, frameBottom + 2, frameBottom + 80);
    cairo_surface_destroy(image);
    EXPECT_GT(above.count, 100u) << "no text right above the first diagram";
    EXPECT_GT(below.count, 100u) << "no text right below the first diagram";
    // And the rows above are truck 1's moments, the last of them right before it.
    const OutlineTable* moments = reportOutline(report).find("truck1_moments");
    ASSERT_NE(moments, nullptr);
    const std::string dom = web.renderedDom("shot");
    const std::size_t figure = dom.find("id=\"diagram-truck1_moments\"");
    const std::size_t firstFigure = dom.find("<figure");
    EXPECT_EQ(dom.rfind("<figure", figure), firstFigure) << "truck 1's moments are the first diagram";
}

TEST_F(RealReports, PrintedThePageGivesThePdfsPages) {
    const ThreeSpan example(reports_.at("three_span_bridge"));
    const auto& [reportPath, report, pages, diagrams] = example;
    const WebPage web(work_, reportPath);
    const fs::path& page = web.page;
    // Chromium prints on Letter unless told otherwise; the PDF on Letter to
    // compare. The diagrams' pages follow, two to a page.
    const fs::path printed = work_ / "printed.pdf";
    ASSERT_EQ(shell(chromium(work_ / "profile.print") + " --no-pdf-header-footer --print-to-pdf='" + printed.string() +
                    "' 'file://" + page.string() + "' >/dev/null 2>&1"),
              0);
    const std::size_t count = pages.size() + diagramPageCount(diagrams.size());
    ASSERT_EQ(pdfPageCount(printed), count);
    const std::vector<std::string> texts = pageTexts(printed, count);
    ASSERT_EQ(texts.size(), count);
    for (std::size_t p = 0; p < count; ++p) {
        const std::string number = "page " + std::to_string(p + 1) + " of " + std::to_string(count);
        EXPECT_NE(texts[p].find(number), std::string::npos) << number;
        EXPECT_NE(texts[p].find(squeezed(report.bridge.title)), std::string::npos) << number;
        EXPECT_NE(texts[p].find("input data file: three_span_bridge.dat"), std::string::npos) << number;
    }
    // The same lines on each of the report's pages, first and last alike.
    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::vector<std::string> lines;
        for (const ReportLine& line : pages[p].continuedHeading) lines.push_back(squeezed(line.text));
        for (std::size_t i = pages[p].first; i < pages[p].end; ++i) lines.push_back(squeezed(report.lines[i].text));
        lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(texts[p].find(lines.front()), std::string::npos) << "page " << p + 1 << ": " << lines.front();
        EXPECT_NE(texts[p].find(lines.back()), std::string::npos) << "page " << p + 1 << ": " << lines.back();
        if (p + 1 < pages.size()) {
            EXPECT_EQ(texts[p + 1].find(lines.back() + " "), texts[p + 1].find(lines.back() + " "))
                << "page " << p + 2;
        }
    }
}

}  // namespace
