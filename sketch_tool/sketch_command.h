#pragma once
// orvald-sketch: the sketch of the model an input data file describes, read
// as ORVALDA1 or ORVALDB reads it (--check's reading, model/input_check.h),
// drawn with cairo and written whole as SVG or PNG by its name's ending.
// ORVALDA1 and ORVALDB start it for their --sketch (model/sketch_program.h)
// after refusing a sketch named as one of the run's files; it refuses the
// input data file's name again on its own.
//
//   orvald-sketch --as ORVALDA1|ORVALDB [--quiet] [--] INPUT SKETCH
//
// Its console says where the sketch was written, or warns that none was
// drawn because the file does not read to its end (status 0 all the same:
// the run meets the problem in turn). A sketch that cannot be drawn or
// written ends it with the programs' status of the cause, its message on
// standard error: the message on one line, the line that explains it on
// the next.

#include <string>
#include <vector>

#include "common/console.h"

namespace bridge {

struct SketchRequest {
    std::string program;  // whose reading: "ORVALDA1" or "ORVALDB"
    bool quiet = false;
    std::string inputFileName;
    std::string sketchFileName;
};

// The request on a command line (without the program's own name); a
// CommandLineError when it is not one.
SketchRequest readSketchRequest(const std::vector<std::string>& arguments);

// Reads, draws and writes; the exit status. A stop is written to standard
// error, not to the console.
int drawRequestedSketch(Console& console, const SketchRequest& request);

}  // namespace bridge
