/*
 * Runs the diagnostics initialisers, DebugHandler's before LogOutput's, when the component is
 * created.
 */
#include "diagnostics/LogOutputInitializer.h"

#include "diagnostics/DebugHandler.h"
#include "diagnostics/LogOutput.h"

namespace ringside {

void LogOutputInitializer::OnCreate() {
    DebugHandler::Initialize();
    LogOutput::Initialize();
}

} // namespace ringside
