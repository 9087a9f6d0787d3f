#pragma once
// The results file of a batch run (--results FILE.json): one text written
// whole, never in place. open() creates a temporary file beside the name,
// so that a folder that refuses it stops the run before anything is
// analysed, and leaves the name alone; commit() moves the finished file
// onto the name; discard() removes the temporary file and leaves the name
// as it was, and so does a stop signal (common/stop_signals.h). A name that
// is a folder, a device or a pipe, or a file the user may not write, is
// refused; a symbolic link is written where it points, also when it points
// to no file yet.
//
// The same rules serve every other file a run writes whole (the design
// report, --design-report FILE; the sketch of the model, --sketch FILE): its
// naming names it in the messages ("the design report", "the sketch file").
//
// Across the hand-over from ORVALDA1 to ORVALDA2 the temporary file goes on:
//   results.write(partOfA);                     // program A's part, complete
//   ResultsHandOver h = results.handOver();     // the descriptor, not closed
//   ... ORVALDA2 ...
//   results.adopt(h); results.readBack();       // program A's part again
//   results.write(whole); results.commit();     // program B ends the run

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "common/stop_signals.h"

namespace bridge {

struct ResultsHandOver {
    int descriptor = -1;        // the temporary file, open, not close-on-exec
    std::string name;           // as given
    std::string temporaryPath;
    std::string finalPath;      // where the file lands (through a symbolic link)
};

// How an output's messages name it.
struct OutputFileNaming {
    std::string file = "the results file";          // cannot create the results file "r.json"
    std::string finished = "the finished results";  // cannot move the finished results onto ...
    std::string heldIn = "they are in";             // ...; they are in "r.json.x.tmp"
    std::string written = "results written to";     // the console line of commit()
};

inline const OutputFileNaming kDesignReportNaming{"the design report", "the finished design report",
                                                  "it is in", "design report written to"};
inline const OutputFileNaming kSketchNaming{"the sketch file", "the finished sketch", "it is in",
                                            "sketch written to"};

class ResultsFile {
public:
    ResultsFile() = default;
    explicit ResultsFile(OutputFileNaming naming) : naming_(std::move(naming)) {}
    // An open file that was never committed is discarded.
    ~ResultsFile();
    ResultsFile(const ResultsFile&) = delete;
    ResultsFile& operator=(const ResultsFile&) = delete;

    void open(const std::string& path);
    bool isOpen() const { return descriptor_ >= 0; }
    // The name as given.
    const std::string& name() const { return name_; }
    // The file being written, beside the file it lands as.
    const std::string& temporaryPath() const { return temporaryPath_; }

    // The temporary file holds `text` and nothing else.
    void write(const std::string& text);
    // The same in pieces: startWriting() empties the temporary file, each
    // append() adds a piece at the end of what is written.
    void startWriting();
    void append(std::string_view piece);
    // What the temporary file holds.
    std::string readBack() const;
    // Synced and moved onto the name; the console line that says where.
    std::string commit();
    void discard();

    ResultsHandOver handOver();
    void adopt(const ResultsHandOver& state);

private:
    [[noreturn]] void fail(const std::string& what, int error) const;

    OutputFileNaming naming_;
    int descriptor_ = -1;
    std::uint64_t written_ = 0;  // the end of what is written
    std::string name_;
    std::string temporaryPath_;
    std::string finalPath_;
    RemovedOnStop temporaryOnStop_{StopCleanup::removeFile};
};

}  // namespace bridge
