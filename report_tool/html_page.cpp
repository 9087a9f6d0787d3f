/*
 * Turns a parsed report and its diagrams into a single HTML string with styles and pictures inside
 * it. htmlPage builds a WebPage, whose constructor works out which report lines become headings,
 * with what ids, and after which line a diagram goes. The contents list and the body are then
 * written from those same maps, so that links and targets agree. The key throughout is the line's
 * index in report.lines. Report text passes through an escaping helper on its way into markup or
 * CSS.
 */
#include "report_tool/html_page.h"

#include <cstdio>
#include <map>

#include "report_tool/page_layout.h"
#include "report_tool/report_outline.h"

namespace bridge::report {

namespace {

// Works in one pass over the input, so the "&" of an entity it has written is not escaped again.
// Single quotes are left alone: attributes filled with the result must stand in double quotes.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// A CSS string: quotes and backslashes escaped, and "<" too, so that no
// text can close the style element.
std::string cssString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Control characters are escaped because a raw line break would end a CSS string. Bytes
        // above 0x7F pass unchanged, which keeps UTF-8 text whole.
        if (c == '"' || c == '\\' || c == '<' || byte < 0x20 || byte == 0x7F) {
            char code[8];
            // The blank after the code ends the escape. A line break followed by "A" becomes "\a
            // A"; without the blank, CSS would read "\aA" as one other character. The longest
            // code, "\7f ", takes 5 bytes with its terminator.
            std::snprintf(code, sizeof code, "\\%x ", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Three bytes give four digits of 6 bits, and a short last group is filled up with "=". "Ma" is
// 0x4D 0x61, so value is 0x4D6100 and the digits are 19, 22 and 4: "TWE=". Empty input gives an
// empty string.
std::string base64(const std::string& bytes) {
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Without the cast a byte of 0x80 or more could be negative where char is signed, and its
        // sign bits would spill over the neighbouring bytes.
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 2]);
        out += digits[(value >> 18) & 63];
        out += digits[(value >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(value >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[value & 63] : '=';
    }
    return out;
}

// On paper a line is 10.8 pt, so that 66 of them fit inside half-inch
// margins on A4 and on Letter alike (Letter leaves 720 pt).
const char* const kStyle = R"(
body { margin: 16px; background: #fff; color: #000; font-family: "DejaVu Sans", sans-serif; }
.toc { font-size: 14px; line-height: 1.4; margin-bottom: 24px; }
.toc h2 { font-size: 18px; margin: 0 0 8px 0; }
.toc ol { margin: 0; padding-left: 22px; }
.toc .diagram-link { font-style: italic; }
.report { font-family: "DejaVu Sans Mono", "Liberation Mono", "Courier New", monospace;
          font-size: 13px; line-height: 16px; }
.report .l { display: block; white-space: pre; height: 16px; margin: 0; padding: 0;
             font: inherit; overflow: visible; }
.continued { display: none; }
figure { margin: 8px 0 16px 0; break-inside: avoid; page-break-inside: avoid; }
figure img { display: block; width: 800px; max-width: 100%; height: auto; border: 1px solid #ccc; }
figcaption { font-family: "DejaVu Sans", sans-serif; font-size: 13px; color: #444; margin-top: 4px; }
@media print {
  body { margin: 0; }
  .toc { display: none; }
  .report { display: flex; flex-direction: column; font-size: 9pt; line-height: 10.8pt; }
  .report .l { height: 10.8pt; }
  .page { break-before: page; page-break-before: always; }
  .continued { display: block; }
  figure { order: 1; margin: 0 0 14pt 0; }
  figure.first { break-before: page; page-break-before: always; }
  figure img { width: 100%; border: none; }
  figcaption { display: none; }
}
)";

std::string pageRules(const BridgeFacts& bridge) {
    const char* const box = "font-family: \"DejaVu Sans\", sans-serif; font-size: 7.5pt; color: #333;";
    // 36 pt is half an inch: Letter's 792 pt less two margins leave 720, and 66 lines of 10.8 pt
    // take 712.8.
    std::string rules = "@page {\n  margin: 36pt;\n";
    // The line break between the titles reaches CSS as an escape, and "white-space: pre" is what
    // makes it show as a second line.
    rules += "  @top-left { content: " + cssString(bridge.title + "\n" + bridge.subtitle) +
             "; white-space: pre; font-weight: bold; " + box + " }\n";
    if (!bridge.inputFile.empty()) {
        rules += "  @top-right { content: " + cssString("input data file: " + bridge.inputFile) + "; " + box + " }\n";
    }
    // The browser fills in both counters when it lays out the sheets, so the numbers are those of
    // the actual printout.
    rules += "  @bottom-center { content: \"page \" counter(page) \" of \" counter(pages); " + std::string(box) + " }\n";
    return rules + "}\n";
}

std::string runsHtml(const ReportLine& line) {
    std::string html;
    for (const TextRun& run : line.runs) {
        // The text is escaped before the tags go round it; the other way round the tags themselves
        // would be shown. A run that is both comes out as <b><u>text</u></b>.
        std::string piece = escaped(run.text);
        if (run.underline) piece = "<u>" + piece + "</u>";
        if (run.bold) piece = "<b>" + piece + "</b>";
        html += piece;
    }
    return html;
}

// The words of a printed heading for the table of contents: blanks closed up.
std::string label(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Skips a blank at the start or after another blank, so "  BEAM   DATA " is left with one
        // blank at its end, which the loop below removes.
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Used for the figure and for the links to it, so the two cannot drift apart. The prefix sets the
// id off from a table's, which is its bare name.
std::string diagramId(const Diagram& diagram) { return "diagram-" + diagram.name; }

// What a line of the report becomes: a heading with its id, or a line.
struct LineRole {
    const char* element = "div";
    std::string id;
};

// Holds references to the report and the diagrams, and pointers to single diagrams. Both must
// outlive the page, and the vector must not change while it is in use.
struct WebPage {
    const ParsedReport& report;
    const std::vector<Diagram>& diagrams;
    ReportOutline outline;
    std::map<std::size_t, LineRole> roles;
    std::map<std::size_t, std::vector<const Diagram*>> figuresAfter;  // by line
    std::vector<const Diagram*> figuresAtEnd;                          // of a table not found

    WebPage(const ParsedReport& report_, const std::vector<Diagram>& diagrams_)
        : report(report_), diagrams(diagrams_), outline(reportOutline(report_)) {
        roles[outline.titleLine] = {"h1", "report-title"};
        for (const OutlinePart& part : outline.parts) {
            for (const OutlineTable& table : part.tables) {
                // A part without a banner has no heading of its own, so its tables take h2; under
                // a banner, which is the h2, they take h3.
                const bool echo = !part.bannerLine;
                roles[table.titleLine] = {echo ? "h2" : "h3", table.table->name};
            }
            // A banner that is its first table's title stays the table's
            // heading, one level up.
            if (part.bannerLine) {
                // The part's tables must have been entered before this. If the banner is also a
                // table's title, its role is found here as h3 with the table's name; it becomes h2
                // but keeps that id, so links to the table still work. Otherwise a new role is
                // made and gets the part's id.
                LineRole& role = roles[*part.bannerLine];
                role.element = "h2";
                if (role.id.empty()) role.id = partId(part);
            }
        }
        for (const Diagram& diagram : diagrams) {
            // Diagrams of the same table gather under its last line in the order they were given.
            // One whose table is not in the outline is still shown, at the end.
            if (const OutlineTable* table = outline.find(diagram.table)) {
                figuresAfter[table->lastRowLine].push_back(&diagram);
            } else {
                figuresAtEnd.push_back(&diagram);
            }
        }
    }

    // Letters and digits are kept in lower case, and a run of other characters becomes one hyphen:
    // "LOAD 2 (A-B)" gives "part-load-2-a-b". The prefix means that back() has a character to look
    // at and that the last loop stops at "part" at the latest.
    static std::string partId(const OutlinePart& part) {
        std::string id = "part-";
        for (const char c : part.label) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
                id += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            } else if (id.back() != '-') {
                id += '-';
            }
        }
        while (id.back() == '-') id.pop_back();
        return id;
    }

    std::string lineHtml(std::size_t i) const {
        const auto role = roles.find(i);
        const ReportLine& line = report.lines[i];
        if (role == roles.end()) return "<div class=\"l\">" + runsHtml(line) + "</div>\n";
        const std::string element = role->second.element;
        // A heading keeps the class "l" and with it the height of a plain line; otherwise a
        // printed page would no longer hold its 66 lines.
        return "<" + element + " class=\"l\" id=\"" + escaped(role->second.id) + "\">" + runsHtml(line) + "</" +
               element + ">\n";
    }

    // The SVG goes into the address of the image itself, in base64 because its quotes would end
    // the attribute. `first` marks the figure that starts a new sheet in print.
    std::string figureHtml(const Diagram& diagram, bool first) const {
        return "<figure id=\"" + escaped(diagramId(diagram)) + "\"" + (first ? " class=\"first\"" : "") +
               "><img alt=\"" + escaped(diagram.title) + "\" src=\"data:image/svg+xml;base64," +
               base64(diagramSvg(diagram)) + "\"><figcaption>" + escaped(diagram.title) + "</figcaption></figure>\n";
    }

    // Gives bare list items, or an empty string if the table has no diagram; the caller supplies
    // the list around them.
    std::string diagramLinks(const std::string& tableName) const {
        std::string html;
        for (const Diagram& diagram : diagrams) {
            if (diagram.table != tableName) continue;
            html += "<li class=\"diagram-link\"><a href=\"#" + escaped(diagramId(diagram)) + "\">diagram: " +
                    escaped(diagram.title) + "</a></li>\n";
        }
        return html;
    }

    std::string tableEntry(const OutlineTable& table) const {
        const std::string diagramsOfIt = diagramLinks(table.table->name);
        // The inner list is written just for a table with diagrams, so no empty list appears.
        return "<li><a href=\"#" + escaped(table.table->name) + "\">" + escaped(label(table.table->title)) + "</a>" +
               (diagramsOfIt.empty() ? "" : "\n<ol>\n" + diagramsOfIt + "</ol>") + "</li>\n";
    }

    std::string contents() const {
        std::string html = "<nav class=\"toc\" aria-label=\"Contents\">\n<h2>Contents</h2>\n<ol>\n";
        for (const OutlinePart& part : outline.parts) {
            if (!part.bannerLine) {
                for (const OutlineTable& table : part.tables) html += tableEntry(table);
                continue;
            }
            // The constructor gave each banner line a role, so at() finds it. The id may be the
            // part's or that of the table sharing the line.
            const LineRole& banner = roles.at(*part.bannerLine);
            html += "<li><a href=\"#" + escaped(banner.id) + "\">" + escaped(label(part.label)) + "</a>\n<ol>\n";
            for (const OutlineTable& table : part.tables) {
                // The entry just written already leads to this table, so a second one is left out
                // and its diagrams go straight under the part.
                if (table.titleLine == *part.bannerLine) {
                    html += diagramLinks(table.table->name);
                } else {
                    html += tableEntry(table);
                }
            }
            html += "</ol></li>\n";
        }
        for (const Diagram* diagram : figuresAtEnd) {
            html += "<li class=\"diagram-link\"><a href=\"#" + escaped(diagramId(*diagram)) + "\">diagram: " +
                    escaped(diagram->title) + "</a></li>\n";
        }
        return html + "</ol>\n</nav>\n";
    }

    // The printed pages, each a block that starts a new sheet in print, cut
    // where a diagram follows its table.
    std::string body() const {
        std::string html = "<main class=\"report\">\n";
        // Carried through both loops below, so that a single figure gets the sheet break, even if
        // the first one is a diagram without a table.
        bool firstFigure = true;
        const std::vector<PrintedPage> pages = printedPages(report);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            // The first page needs no break before it; the later ones carry the class that starts
            // a new sheet.
            const std::string open = p == 0 ? "<div class=\"chunk\">\n" : "<div class=\"chunk page\">\n";
            html += open;
            if (!pages[p].continuedHeading.empty()) {
                html += "<div class=\"continued\" aria-hidden=\"true\">\n";
                for (const ReportLine& line : pages[p].continuedHeading) {
                    // Repeated heading lines are written without ids, since the original line
                    // already has them. They show in print alone and are hidden from screen
                    // readers.
                    html += "<div class=\"l\">" + runsHtml(line) + "</div>\n";
                }
                html += "</div>\n";
            }
            for (std::size_t i = pages[p].first; i < pages[p].end; ++i) {
                html += lineHtml(i);
                const auto figures = figuresAfter.find(i);
                if (figures == figuresAfter.end()) continue;
                // The block is closed first so that the figures are direct children of the main
                // element. In print that element is a flex column, and "order: 1" moves just its
                // direct children behind the text.
                html += "</div>\n";
                for (const Diagram* diagram : figures->second) {
                    html += figureHtml(*diagram, firstFigure);
                    firstFigure = false;
                }
                html += "<div class=\"chunk\">\n";
            }
            html += "</div>\n";
        }
        for (const Diagram* diagram : figuresAtEnd) {
            html += figureHtml(*diagram, firstFigure);
            firstFigure = false;
        }
        return html + "</main>\n";
    }
};

}  // namespace

std::string htmlPage(const ParsedReport& report, const std::vector<Diagram>& diagrams) {
    const WebPage page(report, diagrams);
    // The page rules follow the fixed style inside the same element; the titles in them come
    // through cssString, whose escaped "<" keeps them from ending it.
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           escaped(report.bridge.title) + "</title>\n<style>" + kStyle + pageRules(report.bridge) +
           "</style>\n</head>\n<body>\n" + page.contents() + page.body() + "</body>\n</html>\n";
}

}  // namespace bridge::report
