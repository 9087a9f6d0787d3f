#pragma once
// How a program reads the input data file, in which units it keeps the model
// and how it echoes it. The defaults are program A's: five counts and the
// four analysis flags, the model in kN and feet, program A's templates.

#include <string>

#include "common/report_texts/program_a_templates.h"
#include "model/units.h"

namespace bridge {

// Stored units per SI unit of the file (model/units.h). Coordinates are
// multiplied by lengthPerMetre and spring constants divided by it; the echo
// converts back.
struct ModelUnits {
    float lengthPerMetre = kFeetPerMetre;
    float inertiaPerM4 = kFt4PerM4;
    float modulusPerMpa = kModulusMpaToKnFt2;
};

struct InputLayout {
    // The counts end with the number of truck loads; without it the program
    // analyses exactly one truck.
    bool truckCountInFile = true;
    // The lane, dead load, prestressing and settlement flags follow the symmetry joint.
    bool analysisFlags = true;
};

struct EchoStyle {
    bool truckCountLine = true;  // "NUMBER OF TRUCK LOADS=" among the counts
    bool symmetryLine = true;    // "STRUCTURE SYMMETRICAL ABOUT JT," under the counts
    // Under the counts when there are trucks.
    std::string truckStepLine = "           TRUCK MOVES IN ONE FOOT INCREMENTS ACROSS STRUCTURE";
    std::string modulusText = "                  MODULUS OF ELASTICITY (MPa)= ";
    // The joint coordinate and beam data tables even when the file has no
    // coordinate lines or no inertia groups.
    bool modelTablesAlways = false;
    std::string beamUnits = "                                       (m^4)         (m)";
    std::string beamRow = fmtBeamRow;
    std::string springSupportRow = fmtSpringSupportRow;
    std::string inertiaGroupRow = fmtInertiaGroupRow;
};

struct ModelReadingStyle {
    InputLayout layout;
    ModelUnits units;
    EchoStyle echo;
};

}  // namespace bridge
