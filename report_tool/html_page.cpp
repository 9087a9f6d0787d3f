#include "report_tool/html_page.h"

#include "report_tool/keep_groups.h"

namespace bridge::report {

namespace {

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

std::string base64(const std::string& bytes) {
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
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

const char* const kStyle = R"(
body { margin: 16px; background: #fff; color: #000; font-family: "DejaVu Sans", sans-serif; }
.report { font-family: "DejaVu Sans Mono", "Liberation Mono", "Courier New", monospace;
          font-size: 13px; line-height: 16px; }
.report .l { white-space: pre; min-height: 16px; }
.keep { break-inside: avoid; page-break-inside: avoid; }
.diagrams h2 { font-size: 16px; }
figure { margin: 16px 0; break-inside: avoid; page-break-inside: avoid; }
figure img { width: 800px; max-width: 100%; height: auto; border: 1px solid #ccc; }
@media print {
  body { margin: 0; }
  .report { font-size: 9pt; line-height: 11pt; }
  .report .l { min-height: 11pt; }
  .diagrams { break-before: page; page-break-before: always; }
}
)";

std::string lineHtml(const ReportLine& line) {
    std::string html = "<div class=\"l\">";
    for (const TextRun& run : line.runs) {
        std::string piece = escaped(run.text);
        if (run.underline) piece = "<u>" + piece + "</u>";
        if (run.bold) piece = "<b>" + piece + "</b>";
        html += piece;
    }
    return html + "</div>\n";
}

}  // namespace

std::string htmlPage(const ParsedReport& report, const std::vector<Diagram>& diagrams) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       escaped(report.bridge.title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
    html += "<div class=\"report\">\n";
    const std::vector<KeepGroup> groups = keepGroups(report);
    std::size_t next = 0;
    for (std::size_t i = 0; i < report.lines.size(); ++i) {
        const bool opens = next < groups.size() && groups[next].first == i;
        if (opens) html += "<div class=\"keep\">\n";
        html += lineHtml(report.lines[i]);
        if (next < groups.size() && groups[next].last == i) {
            html += "</div>\n";
            ++next;
        }
    }
    html += "</div>\n";
    if (!diagrams.empty()) {
        html += "<section class=\"diagrams\">\n<h2>Diagrams</h2>\n";
        for (const Diagram& diagram : diagrams) {
            html += "<figure id=\"" + escaped(diagram.name) + "\"><img alt=\"" + escaped(diagram.title) +
                    "\" src=\"data:image/svg+xml;base64," + base64(diagramSvg(diagram)) + "\"><figcaption>" +
                    escaped(diagram.title) + "</figcaption></figure>\n";
        }
        html += "</section>\n";
    }
    return html + "</body>\n</html>\n";
}

}  // namespace bridge::report
