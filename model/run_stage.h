#pragma once
// The stages of a run, as the main flows enter them: "open", "model",
// "stiffness", "trucks", "hand-over" (ORVALDA1), "continue", "lane
// loading", "metric stiffness", "dead load", "prestress", "settlement"
// (ORVALDA2), "positions" (ORVALDB) and "end" (every program, as its
// finished run begins to put its files in place). The report tool enters
// "output staged" once its new files are written, none of them in place
// yet, and "output placing" once the first of a folder's new files is in
// place, the others not yet.
//
// In the programs and the tool entering a stage does nothing. The
// end-to-end tests link their own definition of enterStage in place of this
// one (tests/e2e/stage_hook.cpp), which fails or waits at a stage they
// name, so that a test can stop a run reliably in the middle of each stage.

namespace bridge {

void enterStage(const char* stage);

}  // namespace bridge
