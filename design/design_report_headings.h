#pragma once
// The fixed texts of the design report (--design-report FILE), in the order
// the report shows them: every heading and column line, here and nowhere
// else, so that a reader of the report (orvald-report) finds them in one
// place. No line of the report is longer than kWidth characters; the
// columns of a table line up under their heading (design/design_report.cpp
// gives each its width).

namespace bridge::design_report {

inline constexpr int kWidth = 80;
inline constexpr char kRuleCharacter = '=';      // under the report's title and above each part
inline constexpr char kSubRuleCharacter = '-';   // under a part's heading

inline constexpr const char* kTitle = "DESIGN REPORT";
inline constexpr const char* kInputFile = "Input data file: ";
inline constexpr const char* kDate = "Date: ";
inline constexpr const char* kPrograms = "Programs: ";
inline constexpr const char* kOptions = "Options: ";
inline constexpr const char* kUnits =
    "Units: kN, kN.m, m; deflections in mm. Moments are positive for tension on the "
    "bottom, shears upward on the left side of a section; reactions and deflections "
    "upward.";

// The combinations as the combinations file gave them.
inline constexpr const char* kCombinations = "LOAD COMBINATIONS";
inline constexpr const char* kNoCombinations = " None: --combinations was not given.";

// Notes are wrapped at the width after one blank.

// Per combination: its factors, what it left out, its governing values and
// its values at every result point.
inline constexpr const char* kCombination = "COMBINATION ";
inline constexpr const char* kLeftOut = "Not analysed, left out: ";
inline constexpr const char* kPerSpan = "GOVERNING VALUES PER SPAN";
inline constexpr const char* kPerSpanColumns =
    " SPAN    JOINTS  LARGEST POSITIVE MOMENT (kN.m)    AT x (m)    POINT";
inline constexpr const char* kPerSupport = "GOVERNING VALUES PER SUPPORT";
inline constexpr const char* kPerSupportColumns[] = {
    " JOINT    x (m)   MIN MOMENT  SHEAR LEFT SHEAR RIGHT  REACTION MAX  REACTION MIN",
    "                      (kN.m)        (kN)        (kN)          (kN)          (kN)",
};
inline constexpr const char* kPerSupportNote =
    "MIN MOMENT: the most negative combined moment at the support; SHEAR: the "
    "combined extreme of larger magnitude on that side of it.";
inline constexpr const char* kAtEveryPoint = "AT EVERY RESULT POINT";
inline constexpr const char* kLiveLegend =
    "LIVE AT: the live load each extreme took: Tn truck n at its front axle's "
    "position (m), Tn* at its critical placement; L the lane loading at its "
    "knife-edge load's position (m); - none.";
inline constexpr const char* kMoments = "MOMENTS (kN.m)";
inline constexpr const char* kMomentColumns =
    " POINT JOINT     x (m)     MAXIMUM     MINIMUM  LIVE AT MAXIMUM  LIVE AT MINIMUM";
inline constexpr const char* kShears = "SHEARS (kN)";
inline constexpr const char* kShearColumns =
    " JOINT  SIDE     x (m)     MAXIMUM     MINIMUM  LIVE AT MAXIMUM  LIVE AT MINIMUM";
inline constexpr const char* kReactions = "REACTIONS (kN)";
inline constexpr const char* kReactionColumns =
    " JOINT           x (m)     MAXIMUM     MINIMUM  LIVE AT MAXIMUM  LIVE AT MINIMUM";

// The trucks' extremes with an axle on each point against the stepped ones.
inline constexpr const char* kCorrections = "CRITICAL PLACEMENT CORRECTIONS OVER 0.5 %";
inline constexpr const char* kCorrectionColumns =
    " QUANTITY  POINT JOINT SIDE TRUCK EXTREME      STEPPED     CRITICAL DIFFERENCE %";
inline constexpr const char* kNoCriticalPlacement = " Not computed: --critical-placement was not given.";
inline constexpr const char* kNoCorrections = " None: every critical extreme is within 0.5 % of the stepped one.";

// The spans' largest live-load deflections.
inline constexpr const char* kDeflections = "LIVE LOAD DEFLECTIONS";
inline constexpr const char* kDeflectionColumns =
    " SPAN    JOINTS  LENGTH (m)  DEFLECTION (mm)  AT x (m)  FROM               RATIO";
inline constexpr const char* kDeflectionNote =
    "Unfactored, without dynamic allowance; FROM as LIVE AT above.";
inline constexpr const char* kNoDeflections = " Not computed: --deflections was not given.";
inline constexpr const char* kNoDeflectionEnvelope = " None: the run has no live-load deflection envelope.";

// What each combination named that the run did not analyse.
inline constexpr const char* kNotAnalysed = "EFFECTS NOT ANALYSED";
inline constexpr const char* kNothingLeftOut = " None: every combination found every effect it names.";

inline constexpr const char* kEnd = "END OF DESIGN REPORT";

}  // namespace bridge::design_report
