// The diagrams of real reports: the bridge from its first to its last joint
// in every one, the beam under the axis with rigid supports, springs and
// hinges each its own symbol, the legend clear of the curves, titles that
// wrap or end in "…" but are never cut, the extremes labelled with value and
// place, sagging moments drawn downward on request, and the prestressing's
// secondary moments. Pictures are checked on the PNG the tool writes.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "real_reports.h"
#include "report_tool/diagram_style.h"
#include "report_tool/diagrams.h"
#include "report_tool/report_model.h"

namespace {

using namespace bridge::report;
using namespace report_tool_test;

ParsedReport readReport(const fs::path& path) { return parseReport(decodeReport(slurp(path))); }

const Diagram& named(const std::vector<Diagram>& diagrams, const std::string& name) {
    const auto found =
        std::find_if(diagrams.begin(), diagrams.end(), [&](const Diagram& d) { return d.name == name; });
    if (found == diagrams.end()) throw std::runtime_error("no diagram " + name);
    return *found;
}

// A diagram's PNG as an image, and its layout in the PNG's pixels.
struct Drawn {
    explicit Drawn(const Diagram& diagram)
        : image(pngImage(diagramPng(diagram))), layout(layoutDiagram(diagram, kDiagramWidth, kDiagramHeight)) {}
    ~Drawn() { cairo_surface_destroy(image); }
    Drawn(const Drawn&) = delete;
    Drawn& operator=(const Drawn&) = delete;

    static int pixel(double points) { return static_cast<int>(std::lround(points * kPngScale)); }
    PixelCount count(unsigned rgb, int tolerance, double top, double bottom, double left, double right) const {
        return pixelsNear(image, rgb, tolerance, pixel(top), pixel(bottom), pixel(left), pixel(right));
    }

    cairo_surface_t* image;
    DiagramLayout layout;
};

TEST_F(RealReports, EveryDiagramSpansTheBridgeFromItsFirstToItsLastJoint) {
    // Three spans and an overhang: 15 joints generated 5 m apart from x = 0,
    // so the bridge runs from 0 to 14 x 5 = 70 m; the reactions (supports at
    // joints 1, 5, 10, 14) and the envelopes alike.
    const std::vector<Diagram> diagrams = buildDiagrams(readReport(reports_.at("hinged_spring_three_span")));
    std::vector<std::string> names;
    for (const Diagram& diagram : diagrams) names.push_back(diagram.name);
    EXPECT_EQ(names, (std::vector<std::string>{"truck1_moments", "truck1_shears", "truck2_moments", "truck2_shears",
                                               "lane_nodal_moments", "dead_moments", "dead_reactions",
                                               "settlement_moments", "settlement_reactions"}));
    for (const Diagram& diagram : diagrams) {
        EXPECT_EQ(diagram.xFirst, 0.0) << diagram.name;
        EXPECT_EQ(diagram.xLast, 70.0) << diagram.name;
        const DiagramLayout layout = layoutDiagram(diagram, kDiagramWidth, kDiagramHeight);
        EXPECT_EQ(layout.xLow, 0.0) << diagram.name;
        EXPECT_EQ(layout.xHigh, 70.0) << diagram.name;
        EXPECT_DOUBLE_EQ(layout.px(70.0), layout.plot.right()) << diagram.name;
    }
}

TEST_F(RealReports, TheBeamUnderTheAxisShowsRigidSupportsSpringsAndHingesApart) {
    // Supports at joints 1, 5, 10 and 14 (x = 0, 20, 45, 65 m), joint 14 on
    // a 500000 kN/m spring; the hinge of member 12 (joints 12 and 13 at 55
    // and 60 m) at ratio 0.5, so at 57.5 m.
    const std::vector<Diagram> diagrams = buildDiagrams(readReport(reports_.at("hinged_spring_three_span")));
    for (const char* name : {"truck1_moments", "dead_reactions", "settlement_moments"}) {
        const Diagram& diagram = named(diagrams, name);
        ASSERT_EQ(diagram.supports.size(), 4u) << name;
        const double expectedX[] = {0, 20, 45, 65};
        for (std::size_t s = 0; s < 4; ++s) {
            EXPECT_EQ(diagram.supports[s].x, expectedX[s]) << name;
            EXPECT_EQ(diagram.supports[s].kind, s == 3 ? BeamSupport::Kind::Spring : BeamSupport::Kind::Rigid) << name;
        }
        EXPECT_EQ(diagram.hingeX, (std::vector<double>{57.5})) << name;

        const Drawn drawn(diagram);
        const DiagramLayout& layout = drawn.layout;
        // Under the axis and clear of the x values: no symbol's colour from
        // the plot's top down to the beam line, every x value drawn.
        EXPECT_GT(layout.tickLabelTop, layout.plot.bottom()) << name;
        EXPECT_GT(layout.beamY, layout.tickLabelBottom) << name;
        EXPECT_EQ(drawn.count(kSupportColour, 8, layout.plot.y, layout.beamY, 0, kDiagramWidth).count, 0u) << name;
        for (const double x : {0.0, 20.0}) {
            const double at = layout.px(x);
            EXPECT_GT(drawn.count(0x000000, 40, layout.tickLabelTop - 1, layout.tickLabelBottom + 1, at - 8, at + 8).count, 10u)
                << name << ": the x value under " << x << " m";
        }
        // A rigid support is a filled triangle, a spring a thin zigzag: the
        // middle of a rigid symbol is mostly ink, of a spring mostly paper.
        auto inkShare = [&](double x) {
            const double h = layout.symbolHeight;
            const double sx = layout.px(x);
            const double top = layout.beamY + 0.35 * h;
            const double bottom = layout.beamY + 0.75 * h;
            const PixelCount ink = drawn.count(kSupportColour, 40, top, bottom, sx - 0.3 * h, sx + 0.3 * h);
            const double area = (Drawn::pixel(bottom) - Drawn::pixel(top)) * (Drawn::pixel(sx + 0.3 * h) - Drawn::pixel(sx - 0.3 * h));
            return static_cast<double>(ink.count) / area;
        };
        for (const double x : {20.0, 45.0}) EXPECT_GT(inkShare(x), 0.8) << name << ": rigid support at " << x;
        EXPECT_LT(inkShare(65.0), 0.5) << name << ": spring at 65 m";
        EXPECT_GT(inkShare(65.0), 0.05) << name << ": spring at 65 m drawn at all";
        // The hinge: an open circle on the beam line, paper inside, its ring
        // drawn where the beam line runs on either side.
        const double hx = layout.px(57.5);
        EXPECT_EQ(drawn.count(0xFFFFFF, 30, layout.beamY - 1, layout.beamY + 1, hx - 1, hx + 1).count, 16u)
            << name << ": the hinge's middle is open";
        EXPECT_GT(drawn.count(kBeamColour, 60, layout.beamY - 1, layout.beamY + 1, hx - 5, hx - 3).count, 4u) << name;
        EXPECT_GT(drawn.count(kBeamColour, 60, layout.beamY - 1, layout.beamY + 1, hx + 3, hx + 5).count, 4u) << name;
        // Where there is no hinge, the beam line is solid.
        const double solid = layout.px(30);
        EXPECT_EQ(drawn.count(0xFFFFFF, 30, layout.beamY - 1, layout.beamY + 1, solid - 1, solid + 1).count, 0u) << name;
    }
}

TEST_F(RealReports, TheLegendStandsClearOfTheCurvesOnItsOwnPaper) {
    for (const char* report : {"three_span_bridge", "dead_two_spans", "long_truck_name"}) {
        for (const Diagram& diagram : buildDiagrams(readReport(reports_.at(report)))) {
            const Drawn drawn(diagram);
            const DiagramLayout& layout = drawn.layout;
            EXPECT_FALSE(layout.legend.overlaps(layout.plot)) << diagram.name;
            // A curve's colour inside the legend only in its own swatch.
            const Box& legend = layout.legend;
            for (const Series& series : diagram.series) {
                const PixelCount all = drawn.count(series.colour, 30, legend.y, legend.bottom(), legend.x, legend.right());
                std::size_t inSwatches = 0;
                for (const LegendEntry& entry : layout.legendEntries) {
                    const Box& s = entry.swatch;
                    inSwatches += drawn.count(series.colour, 30, s.y, s.bottom(), s.x, s.right()).count;
                }
                EXPECT_GT(all.count, 20u) << diagram.name << ": " << series.label << " has no swatch";
                EXPECT_EQ(all.count, inSwatches) << diagram.name << ": " << series.label << " runs through the legend";
            }
            // The legend's paper is opaque white: its margin holds nothing else.
            EXPECT_EQ(drawn.count(0xFFFFFF, 2, legend.y + 1.5, legend.y + 4, legend.x + 1.5, legend.right() - 1.5).count,
                      static_cast<std::size_t>((Drawn::pixel(legend.y + 4) - Drawn::pixel(legend.y + 1.5)) *
                                               (Drawn::pixel(legend.right() - 1.5) - Drawn::pixel(legend.x + 1.5))))
                << diagram.name;
        }
    }
}

TEST_F(RealReports, ALongTitleWrapsOntoTwoLinesOrEndsInAnEllipsisNeverCut) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    useDiagramFontOptions(cr);
    selectDiagramFont(cr, kTitleFontSize, true);
    auto widthOf = [&](const std::string& text) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        return extents.x_advance;
    };

    // The fixture's truck name is 99 characters: the title needs two lines.
    const Diagram wrapped = buildDiagrams(readReport(reports_.at("long_truck_name"))).front();
    Diagram endless = wrapped;
    endless.title += " AND ALSO A SECOND LOW LOADER FOR THE RETURN JOURNEY, WHICH NO TITLE OF TWO LINES CAN HOLD WHOLE";
    const Diagram shortTitle = buildDiagrams(readReport(reports_.at("three_span_bridge"))).front();
    struct Case {
        const Diagram* diagram;
        std::size_t lines;
        bool shortened;
    };
    for (const Case& c : {Case{&shortTitle, 1, false}, Case{&wrapped, 2, false}, Case{&endless, 2, true}}) {
        const Drawn drawn(*c.diagram);
        const std::vector<std::string>& lines = drawn.layout.titleLines;
        ASSERT_EQ(lines.size(), c.lines) << c.diagram->title;
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(widthOf(line), kDiagramWidth - 2 * 24) << line;
            joined += (joined.empty() ? "" : " ") + line;
        }
        const std::string ellipsis = "\u2026";
        const bool endsShortened = joined.size() >= ellipsis.size() &&
                                   joined.compare(joined.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0;
        EXPECT_EQ(endsShortened, c.shortened) << joined;
        const std::string kept = endsShortened ? joined.substr(0, joined.size() - ellipsis.size()) : joined;
        EXPECT_EQ(c.diagram->title.compare(0, kept.size(), kept), 0) << "the title's words in order: " << joined;
        if (!c.shortened) {
            EXPECT_EQ(joined, c.diagram->title);
        }
        // On the picture: ink in the title's band, none in its outer
        // margins, where a cut title would run off the edge.
        const double top = drawn.layout.titleTop;
        const double bottom = top + drawn.layout.titleLineHeight * static_cast<double>(lines.size());
        EXPECT_GT(drawn.count(0x000000, 60, top, bottom, 24, kDiagramWidth - 24).count, 500u);
        EXPECT_EQ(drawn.count(0x000000, 160, top, bottom, 0, 20).count, 0u) << "left edge";
        EXPECT_EQ(drawn.count(0x000000, 160, top, bottom, kDiagramWidth - 20, kDiagramWidth).count, 0u) << "right edge";
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
}

std::vector<std::string> labelTexts(const Diagram& diagram) {
    std::vector<std::string> texts;
    for (const ExtremeLabel& label : layoutDiagram(diagram, kDiagramWidth, kDiagramHeight).extremes) {
        texts.push_back(label.text);
    }
    return texts;
}

bool holds(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(RealReports, EachCurvesLargestAndSmallestValueIsLabelledWithItsPlace) {
    struct Case {
        const char* report;
        const char* diagram;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        // One 100 kN axle over a 20 ft (6.096 m) simple span: PL/4 =
        // 152.4 kN.m with the axle at mid-span (10 ft, printed 3.0 m); no
        // negative moment anywhere, so 0.0 is the least, first at the left end.
        {"single_span_one_axle", "truck1_moments", {"152.4 at 3.0 m", "0.0 at 0.0 m"}},
        // Two 10 m spans under 12 kN/m: 9/128 wL^2 = 84.375 at 3/8 L = 3.75 m
        // (two decimals, as the end forces print), -wL^2/8 = -150 over the
        // middle support; reactions 3/8 wL = 45 (first at the left end) and
        // 10/8 wL = 150 in the middle.
        {"dead_two_spans", "dead_moments", {"84.38 at 3.75 m", "-150.00 at 10.00 m"}},
        {"dead_two_spans", "dead_reactions", {"150.00 at 10.00 m", "45.00 at 0.00 m"}},
        // The middle support of two 10 m spans settled 0.01 m: 3 EI D / L^2 =
        // 899.97 kN.m over it; reactions 3 EI D / L^3 = 90.00 at the ends and
        // -179.99 in the middle (the fixture's notes).
        {"settlement_middle", "settlement_moments", {"899.97 at 10.00 m", "0.00 at 0.00 m"}},
        {"settlement_middle", "settlement_reactions", {"90.00 at 0.00 m", "-179.99 at 10.00 m"}},
        // Prestressing of two equal spans: secondary -1.5 M0 = -150 kN.m over
        // the middle support (joint 3 at 10 m), 0 at the end.
        {"prestress_two_spans", "prestress_secondary_moments", {"0.0 at 0.00 m", "-150.0 at 10.00 m"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> texts = labelTexts(named(buildDiagrams(readReport(reports_.at(c.report))), c.diagram));
        for (const std::string& label : c.labels) {
            EXPECT_TRUE(holds(texts, label)) << c.report << " " << c.diagram << ": no label \"" << label << "\"";
        }
    }
    // Everywhere: labels inside the plot, none over another.
    for (const auto& [name, report] : reports_) {
        for (const Diagram& diagram : buildDiagrams(readReport(report))) {
            const DiagramLayout layout = layoutDiagram(diagram, kDiagramWidth, kDiagramHeight);
            EXPECT_GE(layout.extremes.size(), 1u) << name << " " << diagram.name;
            for (std::size_t i = 0; i < layout.extremes.size(); ++i) {
                const Box& box = layout.extremes[i].box;
                EXPECT_TRUE(box.x >= layout.plot.x && box.right() <= layout.plot.right() && box.y >= layout.plot.y &&
                            box.bottom() <= layout.plot.bottom())
                    << name << " " << diagram.name << ": " << layout.extremes[i].text;
                for (std::size_t j = 0; j < i; ++j) {
                    EXPECT_FALSE(box.overlaps(layout.extremes[j].box))
                        << name << " " << diagram.name << ": " << layout.extremes[i].text << " over "
                        << layout.extremes[j].text;
                }
            }
        }
    }
}

TEST_F(RealReports, SaggingDownDrawsPositiveMomentsBelowTheZeroLine) {
    // Two 10 m spans under 12 kN/m: M(1 m) = 45 x 1 - 6 x 1^2 = 39 kN.m,
    // sagging; over the middle support -150, hogging. Reactions stay up.
    const ParsedReport report = readReport(reports_.at("dead_two_spans"));
    for (const bool saggingDown : {false, true}) {
        const std::vector<Diagram> diagrams = buildDiagrams(report, DiagramOptions{saggingDown});
        const Diagram& moments = named(diagrams, "dead_moments");
        EXPECT_EQ(moments.positiveDown, saggingDown);
        EXPECT_NE(moments.signConvention.find("positive: tension on bottom"), std::string::npos);
        EXPECT_NE(moments.signConvention.find(saggingDown ? "downward" : "upward"), std::string::npos);
        EXPECT_FALSE(named(diagrams, "dead_reactions").positiveDown);

        const Drawn drawn(moments);
        const DiagramLayout& layout = drawn.layout;
        const double zero = layout.py(0);
        EXPECT_EQ(layout.py(39) > zero, saggingDown);
        EXPECT_EQ(layout.py(-150) < zero, saggingDown);
        // The red curve in the column at 1 m: on the sagging side of zero only.
        const double x = layout.px(1.0);
        const PixelCount above = drawn.count(0xC0392B, 40, layout.plot.y, zero - 2, x - 1, x + 1);
        const PixelCount below = drawn.count(0xC0392B, 40, zero + 2, layout.plot.bottom(), x - 1, x + 1);
        EXPECT_EQ(above.count > 0, !saggingDown) << "sagging down: " << saggingDown;
        EXPECT_EQ(below.count > 0, saggingDown) << "sagging down: " << saggingDown;
    }

    // The tool's option: the plot's moment pictures change, the reactions not.
    const fs::path up = work_ / "sagging" / "up";
    const fs::path down = work_ / "sagging" / "down";
    const std::string input = std::string("'").append(reports_.at("dead_two_spans").string()) + "'";
    ASSERT_EQ(shell(tool() + " plot " + input + " '" + up.string() + "' 2>/dev/null"), 0);
    ASSERT_EQ(shell(tool() + " plot --sagging-down " + input + " '" + down.string() + "' 2>/dev/null"), 0);
    EXPECT_NE(slurp(up / "dead_moments.png"), slurp(down / "dead_moments.png"));
    EXPECT_EQ(slurp(up / "dead_reactions.png"), slurp(down / "dead_reactions.png"));
    for (const char* command : {"html", "pdf"}) {
        const fs::path out = work_ / "sagging" / (std::string("out.") + command);
        EXPECT_EQ(shell(tool() + " " + command + " --sagging-down " + input + " '" + out.string() + "' 2>/dev/null"), 0)
            << command;
    }
}

TEST_F(RealReports, PrestressingGivesASecondaryMomentDiagram) {
    // Two 10 m spans of two members (joints 0, 5, 10, 15, 20 m), symmetrical
    // about joint 3: secondary moments 0, -75, -150 at joints 1 to 3 (the
    // fixture's notes), drawn over the whole bridge's axis.
    const std::vector<Diagram> diagrams = buildDiagrams(readReport(reports_.at("prestress_two_spans")));
    const Diagram& diagram = named(diagrams, "prestress_secondary_moments");
    EXPECT_EQ(diagram.table, "prestress_moments");
    EXPECT_NE(diagram.title.find("secondary moments"), std::string::npos);
    EXPECT_NE(diagram.title.find("symmetrical about joint 3"), std::string::npos);
    ASSERT_EQ(diagram.series.size(), 1u);
    EXPECT_EQ(diagram.series[0].x, (std::vector<double>{0, 5, 10}));
    EXPECT_EQ(diagram.series[0].y, (std::vector<double>{0, -75, -150}));
    EXPECT_EQ(diagram.xFirst, 0.0);
    EXPECT_EQ(diagram.xLast, 20.0);
    EXPECT_EQ(diagram.supports.size(), 3u);
}

}  // namespace
