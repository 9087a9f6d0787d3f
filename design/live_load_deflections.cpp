/*
 * Finds the largest live-load deflection of each span and builds one table row per span from it.
 * The trucks' largest per span arrives already weighed; the lane's rows are then weighed into it
 * point by point through weighDeflection, which decides what replaces what. The winner's truck
 * number and position tell where it came from, and the ratio follows from the span length.
 */
#include "design/live_load_deflections.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "truck/truck_envelope.h"

namespace bridge {

namespace {

// Gives a pointer into the document, good only while the document is unchanged, or null when the
// run has no lane deflections.
const ResultsJson* laneDeflectionRows(const ResultsJson& document) {
    if (!document.contains("laneLoading") || !document.at("laneLoading").contains("pointEnvelopes")) return nullptr;
    const ResultsJson& envelopes = document.at("laneLoading").at("pointEnvelopes");
    return envelopes.contains("deflections") ? &envelopes.at("deflections").at("rows") : nullptr;
}

// The lane's deflections of one point weighed into its span's largest,
// after the trucks', the minimum before the maximum.
void weighLaneDeflections(SpanDeflection& largest, const ResultsJson& row, int point) {
    // The false pass comes first so that the minimum is weighed before the maximum, which settles
    // ties between them.
    for (const bool maximum : {false, true}) {
        const ResultsJson& value = row.at(maximum ? "maxDeflection" : "minDeflection");
        if (!value.is_number()) continue;
        const ResultsJson& knifeEdge = row.at(maximum ? "knifeEdgeAtMax" : "knifeEdgeAtMin");
        // The deflection still counts when the knife-edge position is not a number; NaN then
        // stands for the unknown position.
        const float position = knifeEdge.is_number() ? knifeEdge.get<float>() : std::numeric_limits<float>::quiet_NaN();
        // Truck number 0 marks the lane; sourceOf relies on it to choose between the two forms.
        weighDeflection(largest, SpanDeflection{true, value.get<float>(), point, 0, position});
    }
}

// Where the largest came from, as the table names it.
ResultsJson sourceOf(const SpanDeflection& largest) {
    ResultsJson from = ResultsJson::object();
    if (largest.truck != 0) {
        from["effect"] = "truck";
        from["truck"] = largest.truck;
        from["frontAxle"] = resultReal(largest.position);
    } else {
        from["effect"] = "lane";
        from["knifeEdge"] = resultReal(largest.position);
    }
    return from;
}

}  // namespace

// The sign is dropped, since uplift counts like sag: 30000 mm over -24.3 mm is 1234.57, which
// gives 1234. Zero, NaN and infinite deflections give nothing, which also keeps the division and
// the cast to long away from them.
std::optional<long> deflectionRatio(double lengthMm, double deflectionMm) {
    if (deflectionMm == 0.0 || !std::isfinite(deflectionMm)) return std::nullopt;
    return static_cast<long>(std::floor(lengthMm / std::fabs(deflectionMm)));
}

std::optional<ResultsJson> liveLoadDeflections(const ResultsJson& document,
                                               const std::vector<SpanDeflection>& truckDeflections,
                                               const BridgeModel& model, const ResultPoints& points) {
    const ResultsJson* laneRows = laneDeflectionRows(document);
    if (truckDeflections.empty() && laneRows == nullptr) return std::nullopt;
    ResultTable table({{"span", ""},
                       {"firstJoint", ""},
                       {"lastJoint", ""},
                       {"length", "m"},
                       {"deflection", "mm"},
                       {"x", "m"}});
    for (int s = 1; s <= model.spanCount; ++s) {
        const int first = model.spanJoints(s, 1);
        const int last = model.spanJoints(s, 2);
        const float length = model.jointX(last) - model.jointX(first);
        SpanDeflection largest;
        // The vector holds one entry per span in span order, or is empty when no truck has
        // deflections; at() throws if it is shorter than the span count.
        if (!truckDeflections.empty()) largest = truckDeflections.at(static_cast<std::size_t>(s - 1));
        if (laneRows != nullptr) {
            const int lastPoint = momentPointOfJoint(model, last);
            // Both end joints are included, so a point on a joint shared by two spans is weighed
            // in each of them.
            for (int point = momentPointOfJoint(model, first); point <= lastPoint; ++point) {
                weighLaneDeflections(largest, laneRows->at(static_cast<std::size_t>(point - 1)), point);
            }
        }
        ResultsJson& row = table.add({static_cast<long>(s), static_cast<long>(first), static_cast<long>(last), length});
        // A deflection of exactly zero is still written here, while x, from and ratio stay null
        // because deflectionRatio gives nothing for it.
        row["deflection"] = largest.found ? ResultsJson(largest.deflection) : ResultsJson(nullptr);
        row["x"] = nullptr;
        row["from"] = nullptr;
        row["ratio"] = nullptr;
        row["ratioText"] = nullptr;
        // The length is in metres and the deflection in mm, hence the factor 1000.
        const std::optional<long> ratio =
            largest.found ? deflectionRatio(1000.0 * static_cast<double>(length), largest.deflection) : std::nullopt;
        if (!ratio) continue;
        row["x"] = points.moments.at(static_cast<std::size_t>(largest.point - 1)).x;
        row["from"] = sourceOf(largest);
        row["ratio"] = static_cast<std::int64_t>(ratio.value());
        row["ratioText"] = std::string("L/") + std::to_string(ratio.value());
    }
    return table.json();
}

}  // namespace bridge
