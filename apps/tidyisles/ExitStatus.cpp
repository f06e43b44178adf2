/*
 * Runs a piece of the program and turns the errors it throws into a message and an exit status, so
 * callers need only compare a number.
 */
#include "apps/tidyisles/ExitStatus.h"

#include <ostream>

#include "apps/tidyisles/Options.h"
#include "apps/tidyisles/StartChecks.h"
#include "engine/platform/headless/InputScript.h"

namespace tidy {

int RunWithStatus(std::ostream& err, const std::function<int()>& part) {
  try {
    return part();
  } catch (const OptionsError& e) {
    err << "tidyisles: " << e.what() << "\n" << kUsageLine;
    return kExitUsage;
  } catch (const StartError& e) {
    err << "tidyisles: " << e.message << "\n";
    return e.status;
  } catch (const eng::InputScriptError& e) {
    err << "tidyisles: " << e.what() << "\n";
    return kExitInputError;
  } catch (const std::exception& e) {
    // This general handler must stay last, since handlers are tried in order. Only internal errors
    // get the prefix.
    const ExitStatus status = eng::StatusOf(e);
    err << "tidyisles: " << (status == kExitInternal ? "internal error: " : "") << e.what() << "\n";
    return status;
  }
}

}  // namespace tidy
