#pragma once
// The design report (--design-report FILE): plain UTF-8 text, no line longer
// than 80 characters, made from the run's results document once the load
// combinations and the live-load deflections are in it. In order: the
// titles, the input data file, the date, the programs and the options; the
// combinations with their factors; per combination the governing values
// per span (largest positive moment and its place) and per support (most
// negative moment, largest shear each side, reaction maximum and minimum),
// then its values at every result point; the trucks' critical-placement
// corrections larger than 0.5 %; the spans' live-load deflections and
// ratios; the effects the combinations named that the run did not analyse.
// Its fixed texts are in design/design_report_headings.h.

#include <string>

#include "common/run_results.h"
#include "model/bridge_model.h"

namespace bridge {

// `model` in metres (the run's points and spans); `date` as the report's.
std::string designReportText(const ResultsJson& document, const BridgeModel& model, const std::string& inputFile,
                             const std::string& date);
// The same with the combinations given apart from the document (where the
// document holds their text).
std::string designReportText(const ResultsJson& document, const ResultsJson& combinations, const BridgeModel& model,
                             const std::string& inputFile, const std::string& date);

// Breaks `text` at blanks into lines of at most `width` characters (UTF-8
// characters, not bytes), each starting with `indent`; a word longer than a
// line is cut.
std::string wrappedText(const std::string& text, int width, const std::string& indent = std::string());

}  // namespace bridge
