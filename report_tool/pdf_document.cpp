#include "report_tool/pdf_document.h"

#include <algorithm>
#include <stdexcept>

#include <cairo-pdf.h>

#include "report_tool/keep_groups.h"

namespace bridge::report {

namespace {

constexpr double kMargin = 36;  // half an inch all round
constexpr double kMonoAdvance = 0.6021;  // DejaVu Sans Mono: advance per point of size
const char* const kMonoFont = "DejaVu Sans Mono";

struct PageSize {
    double width;
    double height;
};

PageSize pageSize(Paper paper) {
    return paper == Paper::A4 ? PageSize{595.276, 841.89} : PageSize{612, 792};
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct TextLayout {
    double pitch;     // line to line
    double fontSize;
    double advance;   // one column
};

// The printer's 80 columns fill the width; a longer line (a run's note) is
// drawn narrower on its own, so that the tables keep their size.
constexpr std::size_t kPageColumns = 80;

TextLayout layoutFor(PageSize page) {
    TextLayout layout{};
    layout.pitch = (page.height - 2 * kMargin) / kLinesPerPage;
    const double byWidth = (page.width - 2 * kMargin) / (static_cast<double>(kPageColumns) * kMonoAdvance);
    layout.fontSize = std::min(layout.pitch * 0.86, byWidth);
    layout.advance = layout.fontSize * kMonoAdvance;
    return layout;
}

// Each word at its own column, so the columns stand where the printer put
// them whatever the font's advance.
void drawLine(cairo_t* cr, const ReportLine& line, double baseline, const TextLayout& layout) {
    const std::size_t columns = columnCount(line.text);
    cairo_save(cr);
    if (columns > kPageColumns) {
        cairo_translate(cr, kMargin, 0);
        cairo_scale(cr, static_cast<double>(kPageColumns) / static_cast<double>(columns), 1);
        cairo_translate(cr, -kMargin, 0);
    }
    std::size_t column = 0;
    for (const TextRun& run : line.runs) {
        cairo_select_font_face(cr, kMonoFont, CAIRO_FONT_SLANT_NORMAL,
                               run.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, layout.fontSize);
        const std::size_t runStart = column;
        std::size_t i = 0;
        while (i < run.text.size()) {
            if (run.text[i] == ' ') {
                ++i;
                ++column;
                continue;
            }
            const std::size_t end = std::min(run.text.find(' ', i), run.text.size());
            const std::string word = run.text.substr(i, end - i);
            cairo_move_to(cr, kMargin + static_cast<double>(column) * layout.advance, baseline);
            cairo_show_text(cr, word.c_str());
            column += columnCount(word);
            i = end;
        }
        if (run.underline && column > runStart) {
            cairo_set_line_width(cr, layout.fontSize * 0.06);
            const double y = baseline + layout.fontSize * 0.15;
            cairo_move_to(cr, kMargin + static_cast<double>(runStart) * layout.advance, y);
            cairo_line_to(cr, kMargin + static_cast<double>(column) * layout.advance, y);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

}  // namespace

std::vector<std::size_t> pageStarts(const ParsedReport& report) {
    const std::vector<KeepGroup> groups = keepGroups(report);
    std::vector<std::size_t> starts{0};
    std::size_t onPage = 0;
    std::size_t nextGroup = 0;
    for (std::size_t i = 0; i < report.lines.size(); ++i) {
        while (nextGroup < groups.size() && groups[nextGroup].first < i) ++nextGroup;
        if (nextGroup < groups.size() && groups[nextGroup].first == i && onPage > 0) {
            const std::size_t length = groups[nextGroup].last - i + 1;
            if (length <= kLinesPerPage && onPage + length > kLinesPerPage) onPage = kLinesPerPage;
        }
        if (onPage == kLinesPerPage) {
            starts.push_back(i);
            onPage = 0;
        }
        ++onPage;
    }
    return starts;
}

std::string pdfDocument(const ParsedReport& report, const std::vector<Diagram>& diagrams, Paper paper) {
    const PageSize page = pageSize(paper);
    const TextLayout layout = layoutFor(page);
    std::string bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, page.width, page.height);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, report.bridge.title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "orvald-report");
    cairo_t* cr = cairo_create(surface);

    std::vector<std::size_t> starts = pageStarts(report);
    starts.push_back(report.lines.size());
    for (std::size_t p = 0; p + 1 < starts.size(); ++p) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (std::size_t i = starts[p]; i < starts[p + 1]; ++i) {
            const double baseline = kMargin + static_cast<double>(i - starts[p] + 1) * layout.pitch - layout.pitch * 0.22;
            drawLine(cr, report.lines[i], baseline, layout);
        }
        cairo_show_page(cr);
    }

    // Two diagrams to a page, as wide as the text.
    const double width = page.width - 2 * kMargin;
    const double scale = width / kDiagramWidth;
    for (std::size_t d = 0; d < diagrams.size(); ++d) {
        const double top = kMargin + static_cast<double>(d % 2) * (page.height - 2 * kMargin) / 2;
        cairo_save(cr);
        cairo_translate(cr, kMargin, top);
        cairo_scale(cr, scale, scale);
        drawDiagram(cr, diagrams[d], kDiagramWidth, kDiagramHeight);
        cairo_restore(cr);
        if (d % 2 == 1 || d + 1 == diagrams.size()) cairo_show_page(cr);
    }

    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t finished = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("cannot make the PDF: ") +
                                 cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished));
    }
    return bytes;
}

}  // namespace bridge::report
