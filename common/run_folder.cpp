/*
 * Makes, takes over and removes the private folder of a run's scratch files. create() or adopt()
 * sets path_ and enters the scratch files and the folder in the stop signals' table; pathOf() then
 * gives out paths and remembers their names, which remove() unlinks before the folder itself. An
 * empty path_ means there is no folder, so remove() can be called again without effect.
 */
#include "common/run_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

#include "common/message_text.h"
#include "common/run_stop.h"
#include "common/scratch_file.h"

namespace bridge {

namespace {

std::string workingDirectory() {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::string(".") : here.string();
}

}  // namespace

void RunFolder::create() {
    remove();
    // Lives until create() returns, so it spans the gap between the folder's making and its entry
    // in the stop signals' table.
    const StopSignalsHeld untilEntered;
    std::string name = kRunFolderPrefix + "XXXXXX";
    // mkdtemp writes the unique letters over the six X in `name` itself. errno is copied at once,
    // since building the message may change it.
    if (::mkdtemp(name.data()) == nullptr) {
        const int error = errno;
        const std::string what = "cannot create the folder for the scratch files in the working directory " +
                                 quotedName(workingDirectory());
        if (error == EACCES || error == EPERM || error == EROFS) {
            throw FileError(what + ": it is not writable (" + std::strerror(error) + ")");
        }
        throw FileError(what + ": " + std::strerror(error));
    }
    path_ = name;
    enterForStop();
}

void RunFolder::adopt(const std::string& path) {
    remove();
    path_ = path;
    enterForStop();
}

void RunFolder::enterForStop() {
    onStop_.clear();
    if (path_.empty()) return;
    for (const std::string& name : kScratchFileNames) {
        onStop_.push_back(std::make_unique<RemovedOnStop>(StopCleanup::removeFile));
        onStop_.back()->set(path_ + "/" + name);
    }
    onStop_.push_back(std::make_unique<RemovedOnStop>(StopCleanup::removeFolder));
    onStop_.back()->set(path_);
}

void RunFolder::remove() {
    if (path_.empty()) return;
    // Only this run writes in the folder: all it holds is the run's. The
    // files it named go first; a folder that still holds anything then is
    // emptied by its listing.
    for (const std::string& name : named_) ::unlink((path_ + "/" + name).c_str());
    // A folder already gone (ENOENT) counts as removed. Any other failure, such as files pathOf()
    // never named, goes to remove_all, whose error is not reported.
    if (::rmdir(path_.c_str()) != 0 && errno != ENOENT) {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    onStop_.clear();
    named_.clear();
    path_.clear();
}

std::string RunFolder::pathOf(const std::string& name) const {
    // Never a scratch file elsewhere: without its folder there is none.
    if (path_.empty()) throw std::logic_error("the run has no folder for its scratch file " + name);
    if (std::find(named_.begin(), named_.end(), name) == named_.end()) named_.push_back(name);
    return path_ + "/" + name;
}

}  // namespace bridge
