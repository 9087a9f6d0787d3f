#include "design/live_load_deflections.h"

#include <cmath>
#include <string>
#include <vector>

#include "truck/truck_envelope.h"

namespace bridge {

namespace {

// The deflection envelopes of the document, in the order they are weighed.
struct DeflectionSource {
    const ResultsJson* rows = nullptr;
    int truck = 0;  // 0: the lane loading
};

std::vector<DeflectionSource> deflectionSources(const ResultsJson& document) {
    std::vector<DeflectionSource> sources;
    if (document.contains("trucks")) {
        int number = 0;
        for (const ResultsJson& truck : document.at("trucks")) {
            ++number;
            if (truck.contains("deflections")) sources.push_back({&truck.at("deflections").at("rows"), number});
        }
    }
    if (document.contains("laneLoading") && document.at("laneLoading").contains("pointEnvelopes")) {
        const ResultsJson& envelopes = document.at("laneLoading").at("pointEnvelopes");
        if (envelopes.contains("deflections")) sources.push_back({&envelopes.at("deflections").at("rows"), 0});
    }
    return sources;
}

struct Largest {
    float deflection = 0.0f;
    std::size_t row = 0;
    ResultsJson from;
    bool found = false;
};

void consider(Largest& largest, const ResultsJson& row, std::size_t index, const DeflectionSource& source,
              bool maximum) {
    const std::string extreme = maximum ? "max" : "min";
    const ResultsJson& value = row.at(extreme + "Deflection");
    if (!value.is_number()) return;
    const float deflection = value.get<float>();
    if (largest.found && !(std::fabs(deflection) > std::fabs(largest.deflection))) return;
    largest.deflection = deflection;
    largest.row = index;
    largest.found = true;
    largest.from = ResultsJson::object();
    if (source.truck != 0) {
        largest.from["effect"] = "truck";
        largest.from["truck"] = source.truck;
        largest.from["frontAxle"] = row.at(extreme + "FrontAxle");
    } else {
        largest.from["effect"] = "lane";
        largest.from["knifeEdge"] = row.at(maximum ? "knifeEdgeAtMax" : "knifeEdgeAtMin");
    }
}

}  // namespace

std::optional<long> deflectionRatio(double lengthMm, double deflectionMm) {
    if (deflectionMm == 0.0 || !std::isfinite(deflectionMm)) return std::nullopt;
    return static_cast<long>(std::floor(lengthMm / std::fabs(deflectionMm)));
}

std::optional<ResultsJson> liveLoadDeflections(const ResultsJson& document, const BridgeModel& model,
                                               const ResultPoints& points) {
    const std::vector<DeflectionSource> sources = deflectionSources(document);
    if (sources.empty()) return std::nullopt;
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
        Largest largest;
        const auto from = static_cast<std::size_t>(momentPointOfJoint(model, first) - 1);
        const auto to = static_cast<std::size_t>(momentPointOfJoint(model, last) - 1);
        for (std::size_t i = from; i <= to; ++i) {
            for (const DeflectionSource& source : sources) {
                const ResultsJson& row = source.rows->at(i);
                consider(largest, row, i, source, false);
                consider(largest, row, i, source, true);
            }
        }
        ResultsJson& row = table.add({static_cast<long>(s), static_cast<long>(first), static_cast<long>(last), length});
        row["deflection"] = largest.found ? ResultsJson(largest.deflection) : ResultsJson(nullptr);
        row["x"] = nullptr;
        row["from"] = nullptr;
        row["ratio"] = nullptr;
        row["ratioText"] = nullptr;
        const std::optional<long> ratio =
            largest.found ? deflectionRatio(1000.0 * static_cast<double>(length), largest.deflection) : std::nullopt;
        if (!ratio) continue;
        row["x"] = points.moments.at(largest.row).x;
        row["from"] = largest.from;
        row["ratio"] = static_cast<std::int64_t>(ratio.value());
        row["ratioText"] = std::string("L/") + std::to_string(ratio.value());
    }
    return table.json();
}

}  // namespace bridge
