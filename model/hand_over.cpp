#include "model/hand_over.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/file_paths.h"
#include "common/message_text.h"
#include "common/program_start.h"
#include "common/run_stop.h"
#include "common/scratch_file.h"
#include "common/stop_signals.h"
#include "model/hand_over_hook.h"
#include "model/run_stage.h"

namespace bridge {

namespace {

const std::string kHandOverOption = "--hand-over";
constexpr unsigned kSeals = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;
// Far above the largest state (16383 joints, stiffness in double: about 1 MB).
constexpr off_t kLargestImage = 64L * 1024 * 1024;

[[noreturn]] void cannotHandOver(const std::string& what) {
    throw FileError("cannot start " + kProgramBName + ": " + what + ": " + std::strerror(errno));
}

void writeAll(int fd, const void* data, std::size_t count, const std::string& what) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) cannotHandOver(what);
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

// A memory file holding `bytes`, inherited by the next program; sealed when
// `seal` so that nothing can change it any more. It is left at its end:
// program B reads the state from byte 0 and repositions the input at the
// offset handed with it.
int memoryFile(const char* name, const void* bytes, std::size_t count, bool seal) {
    const int fd = ::memfd_create(name, MFD_ALLOW_SEALING);
    if (fd < 0) cannotHandOver("cannot create a memory file");
    writeAll(fd, bytes, count, "cannot fill a memory file");
    if (seal && ::fcntl(fd, F_ADD_SEALS, kSeals) < 0) cannotHandOver("cannot seal the state");
    return fd;
}

// FD_CLOEXEC is the one descriptor flag: setting the flags sets it alone.
void inheritDescriptor(int fd, const std::string& what) {
    if (::fcntl(fd, F_SETFD, 0) < 0) cannotHandOver(what);
}

void keepFromLaterPrograms(int fd) { ::fcntl(fd, F_SETFD, FD_CLOEXEC); }

InputHandOver handOverInput(InputChannel& input) {
    InputHandOver handed;
    handed.name = input.name();
    handed.line = input.line();
    if (input.inMemory()) {
        // Read whole: what is left goes on in the state, the descriptor
        // closes with close-on-exec.
        handed.offset = input.offset();
        handed.rest = input.readRemainder();
        return handed;
    }
    const int fd = input.descriptor();
    struct stat info{};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        handed.descriptor = fd;
        handed.offset = input.offset();
    } else {
        // A pipe cannot be repositioned: what is left of it goes on in memory.
        const std::string rest = input.readRemainder();
        handed.descriptor = memoryFile("input data file", rest.data(), rest.size(), false);
        handed.offset = 0;
    }
    inheritDescriptor(handed.descriptor, "cannot hand on the input data file");
    return handed;
}

[[noreturn]] void reject(const std::string& why) { throw HandOverRejected(why); }

// The image tells its own length (bytes 12 to 15), so that one read takes
// a state of up to kFirstRead bytes whole, and the seals hold its size
// still: asking the file's size first would cost a call more.
constexpr std::size_t kFirstRead = 64 * 1024;
constexpr std::size_t kLengthEnd = 16;

// Reads from byte `done` on into `bytes`; a memory file answers short only
// at its end.
std::size_t readAt(int fd, std::vector<unsigned char>& bytes, std::size_t done) {
    while (done < bytes.size()) {
        const std::size_t asked = bytes.size() - done;
        const ssize_t got = ::pread(fd, bytes.data() + done, asked, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) reject("the state cannot be read");
        done += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(got) < asked) break;
    }
    return done;
}

std::vector<unsigned char> readSealedImage(int fd) {
    const int seals = ::fcntl(fd, F_GET_SEALS);
    if (seals < 0 || (static_cast<unsigned>(seals) & kSeals) != kSeals) {
        reject("descriptor " + std::to_string(fd) + " holds no sealed state");
    }
    std::vector<unsigned char> bytes(kFirstRead);
    std::size_t done = readAt(fd, bytes, 0);
    if (done < kLengthEnd) reject("the state's size is out of range");
    std::uint64_t length = 0;
    for (std::size_t i = 0; i < 4; ++i) length |= static_cast<std::uint64_t>(bytes[12 + i]) << (8 * i);
    if (length < kLengthEnd || length > static_cast<std::uint64_t>(kLargestImage)) {
        reject("the state's size is out of range");
    }
    if (done == bytes.size() && length >= done) {
        // One byte more than the image says, to find one that is longer.
        bytes.resize(static_cast<std::size_t>(length) + 1);
        done = readAt(fd, bytes, done);
    }
    // A file longer or shorter than its image is refused by the decoding.
    bytes.resize(done);
    return bytes;
}

// A handed output's descriptor must be its temporary file.
void checkOutputFile(const ResultsHandOver& file, const std::string& what) {
    struct stat info{};
    struct stat named{};
    if (::fstat(file.descriptor, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::stat(file.temporaryPath.c_str(), &named) != 0 || !sameFile(named, info)) {
        reject(what + "'s descriptor is not the file " + quotedName(file.temporaryPath));
    }
}

// The results document must be whole: program A's part in the results
// file's temporary file, or in the run folder.
void checkResults(const HandOverImage& image) {
    const BatchHandOver& batch = image.batch;
    if (batch.hasDesignReport) checkOutputFile(batch.designReport, "the design report");
    if (!batch.hasResults && !batch.resultsInFolder) return;
    std::string path;
    if (batch.hasResults) {
        checkOutputFile(batch.results, "the results file");
        path = batch.results.temporaryPath;
    } else {
        path = image.runFolder + "/" + kHandedResultsFileName;
    }
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        reject("the results document " + quotedName(path) + " is not a file");
    }
    if (static_cast<std::uint64_t>(info.st_size) != batch.resultsBytes) {
        reject("the results file holds " + std::to_string(info.st_size) + " bytes, not the " +
               std::to_string(batch.resultsBytes) + " of ORVALDA1");
    }
}

void checkChannels(const HandOverImage& image) {
    // The run folder is proved by MEMBERS, which program B opens in it
    // without creating it.
    struct stat info{};
    checkResults(image);
    if (image.input.descriptor >= 0 &&
        (::fstat(image.input.descriptor, &info) != 0 || !S_ISREG(info.st_mode))) {
        reject("the input data file is not open on descriptor " +
               std::to_string(image.input.descriptor));
    }
    const ReportHandOver& report = image.report;
    if (::fstat(report.descriptor, &info) != 0) {
        reject("the report is not open on descriptor " + std::to_string(report.descriptor));
    }
    if (report.kind == ReportKind::printer) {
        if (!S_ISFIFO(info.st_mode)) reject("the report's descriptor is not the print queue's pipe");
        return;
    }
    if (report.kind != ReportKind::temporaryFile) return;  // a device or pipe, written directly
    struct stat named{};
    if (!S_ISREG(info.st_mode) || ::stat(report.temporaryPath.c_str(), &named) != 0 ||
        !sameFile(named, info)) {
        reject("the report's descriptor is not the file " + quotedName(report.temporaryPath));
    }
}

// The batch answers, program A's results so far (written into the results
// file, whose descriptor goes on, or into the run folder when the run has
// no results file) and the design options, with the design report's
// temporary file. Filled in place, so that a failure half-way leaves what
// was handed over where program A takes it back.
void handOverBatch(ProgramRun& run, BatchHandOver& batch) {
    batch.batch = run.answers.active;
    batch.nodalMoments = run.answers.nodalMoments;
    batch.quiet = run.answers.quiet;
    batch.design = run.answers.design;
    if (run.results != nullptr) {
        const std::string bytes = run.results->handOverBytes();
        if (run.resultsFile.isOpen()) {
            run.resultsFile.write(bytes);
        } else {
            writeWholeScratchFile(run.folder.pathOf(kHandedResultsFileName), bytes);
        }
        batch.resultsBytes = bytes.size();
        batch.truckDeflections = run.results->truckDeflections();
        if (run.resultsFile.isOpen()) {
            batch.results = run.resultsFile.handOver();
            batch.hasResults = true;
        } else {
            batch.resultsInFolder = true;
        }
    }
    if (run.designReport.isOpen()) {
        batch.designReport = run.designReport.handOver();
        batch.hasDesignReport = true;
    }
}

}  // namespace

std::string describeNextItem(const InputChannel& input) {
    return "next item: byte " + std::to_string(input.offset()) + ", line " +
           std::to_string(input.line()) + "\n";
}

void startProgramB(const SharedState& state, ProgramRun& run) {
    // From here to ORVALDA2's start a stop signal waits: ORVALDA2 takes it
    // once it holds the run's files. A failed start ends in program A's
    // stop, which keeps them held.
    holdStopSignals();
    InputChannel& input = run.input;
    ReportChannel& report = run.report;
    const std::string directory = executableDirectory();
    if (directory.empty()) {
        errno = ENOENT;
        cannotHandOver("the directory of ORVALDA1 cannot be found");
    }
    const std::string path = (directory == "/" ? std::string() : directory) + "/" + kProgramBName;

    showHandOver(HandOverSide::sent, run.model, state, input);
    HandOverImage image;
    image.state = state;
    image.input = handOverInput(input);
    image.report = report.handOver();
    image.runFolder = run.folder.path();
    image.outputTerminal = run.console.outputTerminal();
    // Still here after the attempt: program A takes its report and results
    // back for its stop.
    const auto takeBack = [&] {
        report.adopt(image.report);
        if (image.batch.hasResults) run.resultsFile.adopt(image.batch.results);
        if (image.batch.hasDesignReport) run.designReport.adopt(image.batch.designReport);
    };
    std::string failure;
    try {
        handOverBatch(run, image.batch);
        const std::vector<unsigned char> bytes = encodeHandOver(image);
        const int stateFd = memoryFile("ORVALDA1 state", bytes.data(), bytes.size(), true);
        enterStage("hand-over");
        // What the console gathered goes out before ORVALDA2 goes on after it.
        run.console.flush();
        failure = replaceProcess(path, {kProgramBName, kHandOverOption, std::to_string(stateFd)});
        ::close(stateFd);
    } catch (...) {
        takeBack();
        throw;
    }
    takeBack();
    throw FileError("cannot start program B " + quotedName(path) + ": " + failure);
}

HandOverImage receiveHandOver(int argc, char** argv) {
    if (argc != 3 || kHandOverOption != argv[1]) reject("no state was handed over");
    char* end = nullptr;
    errno = 0;
    const long fd = std::strtol(argv[2], &end, 10);
    if (errno != 0 || end == argv[2] || *end != '\0' || fd < 0 || fd > 65535) {
        reject("no state was handed over");
    }
    const int stateFd = static_cast<int>(fd);
    const std::vector<unsigned char> bytes = readSealedImage(stateFd);
    HandOverImage image = decodeHandOver(bytes);
    checkChannels(image);
    ::close(stateFd);
    // The report and the results file are kept from later programs as
    // their channels adopt them.
    if (image.input.descriptor >= 0) keepFromLaterPrograms(image.input.descriptor);
    return image;
}

}  // namespace bridge
