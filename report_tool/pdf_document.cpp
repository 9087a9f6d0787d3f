/*
 * Draws the report's pages and then its diagrams through one cairo context, whose PDF surface
 * sends its output to a string in memory. Page breaks come from printedPages; here each line only
 * gets a slot on its page, the repeated heading first. The page total is worked out before
 * anything is drawn, because every page prints it. Errors are checked once, after the surface is
 * finished, and the bytes are returned only if both the drawing and the finishing succeeded.
 */
#include "report_tool/pdf_document.h"

#include <algorithm>
#include <stdexcept>

#include <cairo-pdf.h>

#include "drawing/drawing.h"
#include "drawing/text_fit.h"

namespace bridge::report {

namespace {

using drawing::shortened;
using drawing::textWidth;

constexpr double kMargin = 36;  // half an inch all round
// Both the font size and the column positions are worked out from this figure, so it has to change
// along with kMonoFont.
constexpr double kMonoAdvance = 0.6021;  // DejaVu Sans Mono: advance per point of size
const char* const kMonoFont = "DejaVu Sans Mono";
const char* const kSansFont = "DejaVu Sans";

// In points, 72 to the inch, like every other length here.
struct PageSize {
    double width;
    double height;
};

PageSize pageSize(Paper paper) {
    return paper == Paper::A4 ? PageSize{595.276, 841.89} : PageSize{612, 792};
}

struct TextLayout {
    double pitch;     // line to line
    double fontSize;
    double advance;   // one column
};

// The printer's 80 columns fill the width; a longer line (a run's note) is
// drawn narrower on its own, so that the tables keep their size.
constexpr std::size_t kPageColumns = 80;

// The font size is the smaller of what the line pitch and the page width allow. On A4 the pitch is
// 769.89 / 66 = 11.67 points, which allows 10.03, while the width allows 10.86, so the height
// decides. 80 columns then take about 483 of the 523 points between the margins.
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
    // Scales about the left margin, not the page's edge, hence the shift there and back: a line of
    // 100 columns is squeezed to 0.8 of its width and still starts at the margin. The height is
    // not changed.
    if (columns > kPageColumns) {
        cairo_translate(cr, kMargin, 0);
        cairo_scale(cr, static_cast<double>(kPageColumns) / static_cast<double>(columns), 1);
        cairo_translate(cr, -kMargin, 0);
    }
    // Carries on from run to run, so that a run starts in the column where the one before it
    // ended.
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
            // The last word has no space after it: find then gives npos, and the minimum turns
            // that into the end of the run.
            const std::size_t end = std::min(run.text.find(' ', i), run.text.size());
            const std::string word = run.text.substr(i, end - i);
            cairo_move_to(cr, kMargin + static_cast<double>(column) * layout.advance, baseline);
            cairo_show_text(cr, word.c_str());
            // Advances by columns, not bytes, so that a character of several bytes does not push
            // the following words to the right.
            column += columnCount(word);
            i = end;
        }
        // One stroke from the run's first column to its last, so spaces inside the run are
        // underlined too.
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

// The running header: the titles on the left, the input data file on the
// right of the first line; a rule under them. The page's number below the
// lines. Both stay inside the half-inch margin.
void drawRunningText(cairo_t* cr, const BridgeFacts& bridge, PageSize page, std::size_t number, std::size_t count) {
    constexpr double kSize = 7.5;
    const double lineWidth = page.width - 2 * kMargin;
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_select_font_face(cr, kSansFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kSize);
    const std::string file = bridge.inputFile.empty() ? std::string() : "input data file: " + bridge.inputFile;
    // The width is measured in the font set at that moment, so each font must be selected before
    // its text is measured or shortened.
    const double fileWidth = textWidth(cr, file);
    cairo_move_to(cr, page.width - kMargin - fileWidth, 17);
    cairo_show_text(cr, file.c_str());
    // The file name is placed first and keeps its full width; the title is shortened to what is
    // left, less a gap of 18 points when there is a file name.
    const double titleRoom = lineWidth - fileWidth - (file.empty() ? 0 : 18);
    cairo_select_font_face(cr, kSansFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    const std::string title = shortened(cr, bridge.title, titleRoom);
    cairo_move_to(cr, kMargin, 17);
    cairo_show_text(cr, title.c_str());
    cairo_select_font_face(cr, kSansFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    const std::string subtitle = shortened(cr, bridge.subtitle, lineWidth);
    cairo_move_to(cr, kMargin, 26);
    cairo_show_text(cr, subtitle.c_str());
    cairo_set_line_width(cr, 0.5);
    cairo_move_to(cr, kMargin, 30);
    cairo_line_to(cr, page.width - kMargin, 30);
    cairo_stroke(cr);
    const std::string pageText = "page " + std::to_string(number) + " of " + std::to_string(count);
    cairo_move_to(cr, (page.width - textWidth(cr, pageText)) / 2, page.height - 16);
    cairo_show_text(cr, pageText.c_str());
    cairo_restore(cr);
}

}  // namespace

// Rounds up: 3 diagrams take 2 pages, and none take none. It must agree with the two to a page
// that pdfDocument draws, or the printed page total would be wrong.
std::size_t diagramPageCount(std::size_t diagrams) { return (diagrams + 1) / 2; }

std::string pdfDocument(const ParsedReport& report, const std::vector<Diagram>& diagrams, Paper paper) {
    const PageSize page = pageSize(paper);
    const TextLayout layout = layoutFor(page);
    std::string bytes;
    // Cairo may write to the string at any time until the surface is finished, so it must outlive
    // the surface and is not complete before then.
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(drawing::appendBytes, &bytes, page.width, page.height);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, report.bridge.title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "orvald-report");
    cairo_t* cr = cairo_create(surface);

    const std::vector<PrintedPage> pages = printedPages(report);
    const std::size_t pageCount = pages.size() + diagramPageCount(diagrams.size());
    std::size_t number = 0;
    // Slots count from 0 at the top margin. The baseline stands 0.22 of a pitch above the slot's
    // lower edge, which leaves room for descenders; on A4, slot 0 has its baseline at about 45
    // points.
    auto baseline = [&](std::size_t slot) {
        return kMargin + static_cast<double>(slot + 1) * layout.pitch - layout.pitch * 0.22;
    };
    for (const PrintedPage& printed : pages) {
        drawRunningText(cr, report.bridge, page, ++number, pageCount);
        cairo_set_source_rgb(cr, 0, 0, 0);
        std::size_t slot = 0;
        for (const ReportLine& line : printed.continuedHeading) drawLine(cr, line, baseline(slot++), layout);
        for (std::size_t i = printed.first; i < printed.end; ++i) drawLine(cr, report.lines[i], baseline(slot++), layout);
        cairo_show_page(cr);
    }

    // Two diagrams to a page, as wide as the text.
    const double width = page.width - 2 * kMargin;
    // Taken from the width alone. Nothing here fits the height, so a change to the diagram's
    // proportions must still leave it within half the text height, about 385 points on A4 and 360
    // on Letter.
    const double scale = width / kDiagramWidth;
    for (std::size_t d = 0; d < diagrams.size(); ++d) {
        if (d % 2 == 0) drawRunningText(cr, report.bridge, page, ++number, pageCount);
        const double top = kMargin + static_cast<double>(d % 2) * (page.height - 2 * kMargin) / 2;
        cairo_save(cr);
        cairo_translate(cr, kMargin, top);
        cairo_scale(cr, scale, scale);
        drawDiagram(cr, diagrams[d], kDiagramWidth, kDiagramHeight);
        cairo_restore(cr);
        // An even index opens a page, and an odd one or the last diagram closes it: with 5
        // diagrams, pages end after indexes 1, 3 and 4.
        if (d % 2 == 1 || d + 1 == diagrams.size()) cairo_show_page(cr);
    }

    // A cairo context keeps its first error and ignores later drawing, so one check covers every
    // call above. It has to be read before the context is destroyed.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing writes out the rest of the PDF and can fail itself, so the surface's status is
    // read after it and before the surface is released. Both objects are released before the
    // throw, so a failure does not leak them.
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
