#pragma once
// The private folder of one run. Every scratch file of the run (MEMBERS,
// and program C's ARMOM$, ARSHR$, AREAC$ and ARCON$) stands in it under its
// own name, so that any number of runs in one working directory never share
// one, and a user's own files of those names are never opened.
//
// The folder is made in the working directory, beside the user's files (the
// scratch files of a long run of program C stay on the disk the user chose,
// not in a small /tmp), under a unique name ".orvald-run.XXXXXX", with mode
// 0700. Program A hands it to program B with the rest of the run (model/
// shared_state.h). It goes with everything in it at every end of the run:
// remove() at the run's normal end or stop, the destructor on the way out,
// the stop signals' handler (common/stop_signals.h) on a signal.

#include <memory>
#include <string>
#include <vector>

#include "common/stop_signals.h"

namespace bridge {

inline const std::string kRunFolderPrefix = ".orvald-run.";

class RunFolder {
public:
    RunFolder() = default;
    ~RunFolder() { remove(); }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // Makes the folder; a working directory that refuses it stops the run.
    void create();
    // Goes on with the folder an earlier program of the run made.
    void adopt(const std::string& path);
    // Removes the folder and everything in it; nothing when there is none.
    void remove();

    bool exists() const { return !path_.empty(); }
    // The folder, relative to the working directory; empty when there is none.
    const std::string& path() const { return path_; }
    // The scratch file `name` of this run (a fault when there is no folder).
    std::string pathOf(const std::string& name) const;

private:
    // The scratch files and the folder, entered in the stop signals' table.
    void enterForStop();

    std::string path_;
    std::vector<std::unique_ptr<RemovedOnStop>> onStop_;
    // The names pathOf() has given: what remove() takes away before the
    // folder itself (anything else in it, the whole folder's listing).
    mutable std::vector<std::string> named_;
};

}  // namespace bridge
