#pragma once
// What the tool's diagrams are made of, shared by the report's diagrams
// (diagram_data.cpp) and those of the design values (design_diagrams.cpp,
// influence_diagrams.cpp): the colours, the joints' places, the beam under
// the axis, a diagram over it, and series from a table's columns.

#include <string>
#include <vector>

#include "report_tool/diagrams.h"

namespace bridge::report {

inline constexpr unsigned kMaxColour = 0xC0392B;    // red
inline constexpr unsigned kMinColour = 0x1F5FA8;    // blue
inline constexpr unsigned kValueColour = 0x2E7D32;  // green
// The extremes with an axle on the point, beside the stepped ones.
inline constexpr unsigned kCriticalMaxColour = 0x7B1E12;  // a darker red than the maximum's
inline constexpr unsigned kCriticalMinColour = 0x0B3D7A;  // a darker blue than the minimum's

inline constexpr const char* kMomentLabel = "moment (kN.m)";

std::string momentConvention(bool saggingDown);

// A cell as a number, for the diagrams.
inline double number(const std::vector<std::string>& row, std::size_t column) { return printedNumber(row[column]); }

// The joint's x, and as the echo prints it (empty where the values are not
// printed ones: a results file's).
struct JointPlaces {
    std::vector<double> x;
    std::vector<std::string> printed;

    bool has(int joint) const { return joint >= 1 && joint <= static_cast<int>(x.size()); }
    double at(int joint) const { return has(joint) ? x[static_cast<std::size_t>(joint - 1)] : 0.0; }
    std::string printedAt(int joint) const { return has(joint) ? printed[static_cast<std::size_t>(joint - 1)] : ""; }
};

JointPlaces jointPlaces(const ParsedReport& report);

// The beam under a diagram: the bridge's first to last joint, its supports
// (a spring where the support table gives a spring constant) and hinges.
// Without the echo's coordinates, a truck's tables give the x of the joints
// they list.
struct Beam {
    double xFirst = 0;
    double xLast = 0;
    std::vector<BeamSupport> supports;
    std::vector<double> hingeX;
};

Beam beamOf(const ParsedReport& report, const JointPlaces& joints, const Table* truckMoments,
            const Table* truckReactions);

// A diagram over the beam: what it draws, its values' axis and their sign.
struct Drawing {
    std::string name;
    const Table& table;
    std::string title;
    std::string yLabel;
    std::string signConvention;
    bool positiveDown = false;
};

Diagram diagramOn(const Beam& beam, const Drawing& drawing, std::vector<Series> series);

// Moments: tension on the bottom positive, drawn up or, sagging down, down.
Drawing momentDrawing(std::string name, const Table& table, std::string title, const DiagramOptions& options);

// A series of a table's two columns, rows with an empty value left out;
// with `printed` the cells are kept as the labels' texts.
Series columnSeries(const Table& table, const std::string& label, unsigned colour, std::size_t xColumn,
                    std::size_t yColumn, bool printed);

// A line whose extreme on one side prints as zero, while the other does
// not (a reaction's influence line, a deflection envelope's maximum, zero at
// the supports), is labelled at that other extreme only: "0.00 at 0.00 m"
// tells nothing and hides the line at the end of the bridge.
void labelOnlyOffZero(Series& series, int decimals);

// A series by joint, the joint in the table's first column.
Series jointSeries(const Table& table, const JointPlaces& joints, const std::string& label, unsigned colour,
                   std::size_t yColumn, bool printed, Series::Style style = Series::Style::Line);

}  // namespace bridge::report
